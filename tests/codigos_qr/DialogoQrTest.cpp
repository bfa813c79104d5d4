// Piezas del diálogo de un código: la dirección web que se guarda (esquema añadido, el escrito se queda,
// servidores sin punto rechazados), las etiquetas de los retrasos y las opciones de registro (el interruptor
// abre las fichas, una ficha informa de su retraso, un retraso que no se ofrece no marca ninguna).

#include "Main/Navegacion/Pestanas/CodigosQr/DialogoQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/RegistrosQr.h"

#include "Esperar.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace DialogoQrPrueba {

TEST(UrlQr, NormalizacionYRechazos)
{
    struct Caso
    {
        QString entrada;
        std::optional<QString> salida;
    };
    const std::vector<Caso> casos = {
        {u"  ejemplo.test/ficha  "_s, u"https://ejemplo.test/ficha"_s},
        {u"http://ejemplo.test"_s, u"http://ejemplo.test"_s},
        {u"HTTPS://Ejemplo.test/A"_s, u"HTTPS://Ejemplo.test/A"_s},
        {u"HtTp://x.y"_s, u"HtTp://x.y"_s},
        {u"www.velmora.test?q=1"_s, u"https://www.velmora.test?q=1"_s},
        {u"localhost"_s, std::nullopt},
        {u"http://localhost:8080"_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {QString(), std::nullopt},
        {u"https://"_s, std::nullopt},
        {u"ftp://ejemplo.test"_s, std::nullopt},
        {u"ejemplo .test"_s, std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(urlNormalizadaQr(c.entrada), c.salida) << c.entrada.toStdString();
}

TEST(RetrasosQr, Etiquetas)
{
    QStringList etiquetas;
    for (int s : RegistrosQr::retrasos())
        etiquetas << RegistrosQr::etiquetaRetraso(s);
    EXPECT_EQ(etiquetas, (QStringList{u"Al momento"_s, u"5 s"_s, u"10 s"_s, u"20 s"_s, u"30 s"_s, u"1 min"_s,
                                      u"2 min"_s}));
}

TEST(OpcionesRegistroQr, InterruptorYFichas)
{
    std::optional<bool> registro;
    std::optional<int> retraso;
    OpcionesRegistroQr o(
        false, 10, [&](bool v) { registro = v; }, [&](int v) { retraso = v; });
    o.resize(420, o.sizeHint().height());
    o.show();
    const int cerrado = o.sizeHint().height();
    EXPECT_EQ(o.apertura(), 0.0);
    o.interruptor()->click();
    EXPECT_EQ(registro, true);
    ASSERT_TRUE(esperarQue([&] { return o.apertura() == 1.0; }));
    EXPECT_GT(o.sizeHint().height(), cerrado);
    QStringList marcadas;
    for (QAbstractButton* f : o.fichas())
        if (f->isChecked())
            marcadas << f->objectName();
    EXPECT_EQ(marcadas, QStringList{u"retrasoQr_10"_s});
    o.fichas()[5]->click();
    EXPECT_EQ(retraso, 60);
    EXPECT_TRUE(o.fichas()[5]->isChecked());
    EXPECT_FALSE(o.fichas()[2]->isChecked());
    // Un retraso guardado que no se ofrece no marca ninguna.
    OpcionesRegistroQr raro(true, 45, {}, {});
    for (QAbstractButton* f : raro.fichas())
        EXPECT_FALSE(f->isChecked());
}

} // namespace DialogoQrPrueba
