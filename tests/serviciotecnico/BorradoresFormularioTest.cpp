// Los borradores locales de los formularios sobre una carpeta de cajas temporal, sin red: el orden de guardar
// y borrar, el índice tras volver a abrir, los dos usuarios, lo que no se puede leer, los ids con "/", el
// JSON guardado y el leído con tipos que no tocan, los textos de la edad a un lado y otro de cada umbral
// (también una hora futura) y los permisos del fichero de la caja.

#include "Main/Navegacion/Pestanas/ServicioTecnico/BorradoresFormulario.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace BorradoresFormularioPrueba {

class Borradores : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        almacen = std::make_unique<AlmacenCajas>(carpeta.path());
        BorradoresFormulario::usarAlmacen(almacen.get());
        BorradoresFormulario::conBorrador().setValor({});
    }
    void TearDown() override
    {
        BorradoresFormulario::usarAlmacen(nullptr);
        BorradoresFormulario::conBorrador().setValor({});
    }

    static BorradorLocal conTexto(const QString& texto)
    {
        BorradorLocal b;
        b.textos.insert(u"t"_s, texto);
        return b;
    }

    QTemporaryDir carpeta;
    std::unique_ptr<AlmacenCajas> almacen;
};

// El borrado que sigue al momento a una escritura (lo que hace un envío que acaba bien) gana: no queda
// borrador ni en la caja ni en el índice, tampoco tras volver a abrirla.
TEST_F(Borradores, GuardarYBorrarAlMomentoNoDejaBorrador)
{
    BorradorLocal b = conTexto(u"Caldera"_s);
    b.respuestaIdFallida = u"fila-1"_s;
    BorradoresFormulario::guardar(u"u1"_s, u"f1"_s, b);
    EXPECT_TRUE(BorradoresFormulario::conBorrador().valor().contains(u"f1"_s));
    BorradoresFormulario::borrar(u"u1"_s, u"f1"_s);
    EXPECT_FALSE(BorradoresFormulario::leer(u"u1"_s, u"f1"_s));
    EXPECT_FALSE(BorradoresFormulario::conBorrador().valor().contains(u"f1"_s));
    almacen->cerrarTodas();
    BorradoresFormulario::cargarIndice(u"u1"_s);
    EXPECT_TRUE(BorradoresFormulario::conBorrador().valor().isEmpty());
    EXPECT_FALSE(BorradoresFormulario::leer(u"u1"_s, u"f1"_s));
}

// Tras cerrar la caja (reiniciar la aplicación) el índice se carga de lo guardado: solo los formularios del
// usuario dado, aunque otro tenga borrador del mismo formulario; cada uno lee el suyo.
TEST_F(Borradores, ElIndiceTrasReiniciarEsDelUsuarioDado)
{
    BorradoresFormulario::guardar(u"u1"_s, u"f1"_s, conTexto(u"uno"_s));
    BorradoresFormulario::guardar(u"u1"_s, u"f2"_s, conTexto(u"dos"_s));
    BorradoresFormulario::guardar(u"u2"_s, u"f1"_s, conTexto(u"del otro"_s));
    // Un valor de otra forma bajo otra clave no cuenta.
    (*BorradoresFormulario::_abrir()).poner(7, json("suelto"));
    almacen->cerrarTodas();

    BorradoresFormulario::cargarIndice(u"u1"_s);
    EXPECT_EQ(BorradoresFormulario::conBorrador().valor(), (QSet<QString>{u"f1"_s, u"f2"_s}));
    EXPECT_EQ(BorradoresFormulario::leer(u"u1"_s, u"f1"_s)->textos.value(u"t"_s), u"uno"_s);
    EXPECT_EQ(BorradoresFormulario::leer(u"u2"_s, u"f1"_s)->textos.value(u"t"_s), u"del otro"_s);
    BorradoresFormulario::cargarIndice(u"u2"_s);
    EXPECT_EQ(BorradoresFormulario::conBorrador().valor(), (QSet<QString>{u"f1"_s}));
}

// Guardar un borrador vacío borra el guardado; uno que solo lleva la fila de un envío que no acabó se guarda.
TEST_F(Borradores, VacioBorraYSoloLaFilaFallidaSeGuarda)
{
    BorradoresFormulario::guardar(u"u1"_s, u"f1"_s, conTexto(u"algo"_s));
    BorradoresFormulario::guardar(u"u1"_s, u"f1"_s, conTexto(u"   "_s));
    EXPECT_FALSE(BorradoresFormulario::leer(u"u1"_s, u"f1"_s));
    EXPECT_FALSE(BorradoresFormulario::conBorrador().valor().contains(u"f1"_s));

    BorradorLocal soloFila;
    soloFila.respuestaIdFallida = u"fila-9"_s;
    EXPECT_FALSE(soloFila.vacio());
    BorradoresFormulario::guardar(u"u1"_s, u"f1"_s, soloFila);
    const auto leido = BorradoresFormulario::leer(u"u1"_s, u"f1"_s);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->respuestaIdFallida, u"fila-9"_s);
    EXPECT_TRUE(leido->textos.isEmpty());
}

// Un id con "/" no da clave (sería la de otro usuario o formulario): no se guarda nada ni se lee nada.
TEST_F(Borradores, UnIdConBarraNoTieneBorrador)
{
    EXPECT_EQ(BorradoresFormulario::_clave(u"u1"_s, u"f1"_s), u"u1/f1"_s);
    for (const auto& [usuario, formulario] :
         {std::pair{u"u1"_s, u"f/../x"_s}, std::pair{u"u1/f1"_s, u"x"_s}, std::pair{u"u1"_s, QString()}}) {
        EXPECT_FALSE(BorradoresFormulario::_clave(usuario, formulario)) << formulario.toStdString();
        BorradoresFormulario::guardar(usuario, formulario, conTexto(u"x"_s));
        EXPECT_FALSE(BorradoresFormulario::leer(usuario, formulario));
    }
    EXPECT_EQ(BorradoresFormulario::_abrir()->tamano(), 0u);
}

// Lo guardado que no es JSON, o es JSON pero no un objeto, se lee como ningún borrador y sigue en la caja.
TEST_F(Borradores, LoIlegibleEsComoNoTenerBorrador)
{
    Caja* caja = BorradoresFormulario::_abrir();
    ASSERT_TRUE(caja);
    for (const json& valor : {json("{no es json"), json("[1,2]"), json(42)}) {
        caja->poner(u"u1/f1"_s, valor);
        EXPECT_FALSE(BorradoresFormulario::leer(u"u1"_s, u"f1"_s)) << valor.dump();
        EXPECT_TRUE(caja->contiene(u"u1/f1"_s));
    }
}

// El JSON guardado: las seis claves en su orden, la hora local sin zona con microsegundos; al leer, las
// entradas de tipo equivocado se dejan y una hora ilegible da ninguna.
TEST_F(Borradores, ElJsonGuardadoYElLeido)
{
    BorradorLocal b;
    b.textos.insert(u"t"_s, u"  con espacios "_s);
    b.interruptores.insert(u"s"_s, true);
    b.desplegables.insert(u"d"_s, u"Gas"_s);
    b.receptorId = u"r-1"_s;
    b.guardadoEn = QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30, 123));
    const json j = b.toJson();
    std::vector<std::string> claves;
    for (const auto& [k, v] : j.items())
        claves.push_back(k);
    EXPECT_EQ(claves, (std::vector<std::string>{"textos", "interruptores", "desplegables", "receptor_id",
                                                "respuesta_id_fallida", "guardado_en"}));
    EXPECT_EQ(j["guardado_en"], "2026-03-01T10:15:30.123000");
    EXPECT_TRUE(j["respuesta_id_fallida"].is_null());
    EXPECT_EQ(BorradorLocal::fromJson(j), b);

    const auto raro = BorradorLocal::fromJson(json::parse(R"({
        "textos": {"a": "sí", "b": 3}, "interruptores": {"x": true, "y": "true"}, "desplegables": [],
        "receptor_id": null, "respuesta_id_fallida": 5, "guardado_en": "ayer"})"));
    EXPECT_EQ(raro.textos, (QMap<QString, QString>{{u"a"_s, u"sí"_s}}));
    EXPECT_EQ(raro.interruptores, (QMap<QString, bool>{{u"x"_s, true}}));
    EXPECT_TRUE(raro.desplegables.isEmpty());
    EXPECT_FALSE(raro.receptorId);
    EXPECT_FALSE(raro.respuestaIdFallida);
    EXPECT_FALSE(raro.guardadoEn);
}

// La edad a cada lado de los umbrales de minutos, horas y días; una hora futura es "hace un momento".
TEST_F(Borradores, LaEdadDelBorrador)
{
    const QDateTime ahora(QDate(2026, 3, 10), QTime(12, 0));
    const struct
    {
        qint64 segundos;
        const char16_t* texto;
    } casos[] = {
        {-3600, u"hace un momento"},    {0, u"hace un momento"},     {30, u"hace un momento"},
        {59, u"hace un momento"},       {60, u"hace 1 min"},         {5 * 60, u"hace 5 min"},
        {59 * 60 + 59, u"hace 59 min"}, {3600, u"hace 1 h"},         {3 * 3600, u"hace 3 h"},
        {24 * 3600 - 1, u"hace 23 h"},  {24 * 3600, u"ayer"},        {30 * 3600, u"ayer"},
        {48 * 3600 - 1, u"ayer"},       {48 * 3600, u"hace 2 días"}, {50 * 3600, u"hace 2 días"},
        {10 * 86400, u"hace 10 días"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(BorradoresFormulario::haceCuanto(ahora.addSecs(-c.segundos), ahora),
                  QString::fromUtf16(c.texto))
            << c.segundos;
}

// El fichero de la caja solo lo lee y escribe su dueño, también después de compactarlo y al abrirlo otra vez
// aunque alguien le hubiera abierto los permisos. Con una máscara que lo abre todo (umask 0), para que el
// modo sea el que pone la caja y no el que deja la máscara.
TEST_F(Borradores, ElFicheroSoloLoLeeSuDueno)
{
    const mode_t mascara = ::umask(0);
    const auto restaurar = qScopeGuard([mascara] { ::umask(mascara); });
    const auto ajenos = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto delDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    BorradoresFormulario::guardar(u"u1"_s, u"f1"_s, conTexto(u"datos personales"_s));
    Caja* caja = BorradoresFormulario::_abrir();
    ASSERT_TRUE(caja);
    const QString ruta = caja->ruta();
    const auto comprobar = [&](const char* cuando) {
        const auto p = QFile::permissions(ruta);
        EXPECT_EQ(p & ajenos, QFileDevice::Permissions()) << cuando;
        EXPECT_EQ(p & delDueno, delDueno) << cuando;
    };
    comprobar("al crearla");
    ASSERT_TRUE(caja->compactar().ok());
    comprobar("tras compactar");
    almacen->cerrarTodas();
    QFile::setPermissions(ruta, delDueno | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(BorradoresFormulario::leer(u"u1"_s, u"f1"_s));
    comprobar("al abrirla otra vez");
}

} // namespace BorradoresFormularioPrueba
