// Datos del simulador del devstack: los tokens de las cuentas de demostración valen y cada dispositivo
// se lee entero con el cliente.

#include "Dravium/AlarmasDravium.h"
#include "Dravium/ControlesDravium.h"

#include "NubePrueba.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace DevstackNubeTestInterno {

// Checks the demonstration data against the code that consumes it. One test looks up each account
// token among the simulator's users. The other starts the simulator on the same file, reads each
// device through the client and compares the counts with the raw JSON. leerJson parses without
// exceptions: bad syntax gives a discarded value, which the first test checks before using it.
Json leerJson(const QString& ruta)
{
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return Json::parse(f.readAll().toStdString(), nullptr, false);
}

const QString raiz = QString::fromUtf8(VELMORA_RAIZ_FUENTES);

TEST(DevstackNube, LosTokensDeLasCuentasSonUsuariosDelSimulador)
{
    const Json ajustes = leerJson(raiz + u"/devstack/ajustes.json"_s);
    const Json nube = leerJson(raiz + u"/devstack/nube/dispositivos.json"_s);
    ASSERT_FALSE(ajustes.is_discarded());
    ASSERT_FALSE(nube.is_discarded());
    for (const Json& cuenta : ajustes["cuentas"]) {
        // The check goes one way only: a simulator user without an account is not an error.
        const bool esta = std::any_of(nube["usuarios"].begin(), nube["usuarios"].end(),
                                      [&](const Json& u) { return u["token"] == cuenta["tokenNube"]; });
        EXPECT_TRUE(esta) << cuenta["tokenNube"];
    }
}

TEST(DevstackNube, CadaDispositivoSeLeeConElCliente)
{
    const QString fichero = raiz + u"/devstack/nube/dispositivos.json"_s;
    NubePrueba nube(fichero);
    DraviumCliente::setUrlBase(nube.url());
    DraviumCliente cliente(u"nube-token-admin"_s);
    ControlesDravium controles(&cliente);
    AlarmasDravium alarmas(&cliente);
    qsizetype parametros = 0;
    // These sets gather the distinct kinds seen across all devices. At the end they must cover
    // each declared category and severity, so a new one without demonstration data makes the test
    // fail.
    QSet<int> categorias;
    QSet<int> severidades;
    QSet<int> estados;
    const Json datos = leerJson(fichero);
    for (const Json& d : datos["dispositivos"]) {
        const QString uuid = QString::fromStdString(d["uuid"].get<std::string>());
        const auto leidos = QCoro::waitFor(controles.deDevice(uuid));
        ASSERT_TRUE(leidos.ok()) << uuid.toStdString();
        // The client silently drops records it can't read, so comparing with the raw count reveals
        // any that were lost.
        EXPECT_EQ(leidos.valor().size(), static_cast<qsizetype>(d["controles"].size()));
        for (const ControlDravium& c : leidos.valor()) {
            const auto p = QCoro::waitFor(controles.parametrosDe(uuid, c.uuid));
            ASSERT_TRUE(p.ok());
            parametros += p.valor().size();
            for (const ParametroControl& par : p.valor())
                categorias.insert(par.categoria);
        }
        const auto a = QCoro::waitFor(alarmas.deDevice(uuid));
        ASSERT_TRUE(a.ok());
        EXPECT_EQ(a.valor().size(), static_cast<qsizetype>(d["alarmas"].size()));
        for (const Alarma& al : a.valor()) {
            severidades.insert(al.severidad);
            estados.insert(al.estado);
            EXPECT_TRUE(al.inicio.has_value());
        }
    }
    EXPECT_GT(parametros, 10);
    EXPECT_EQ(categorias.size(), CategoriaParametro::valores().size());
    EXPECT_EQ(severidades.size(), SeveridadAlarma::valores().size());
    EXPECT_EQ(estados.size(), 4);
}

} // namespace DevstackNubeTestInterno
