// Lo que los diálogos del modelo 3D hacen con sus listas, sin el modelo: el buscador de piezas, las vistas
// guardadas con su número y su vista de inicio, y dónde cae una fila soltada; y "Elegir pieza" ante una
// página que dice que el modelo no tiene piezas con nombre.

#include "Esperar.h"

#include "Diagrama/Visor3D/Visor3D.h"
#include "Editor/Modelo3D/DialogosModelo3D.h"
#include "Plataforma/Web/EsquemaWeb.h"

#include <QLabel>
#include <QLineEdit>
#include <QRect>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DialogosModelo3D, ElBuscadorDePiezasRecortaNoDistingueMayusculasYGuardaElOrden)
{
    const QStringList piezas{u"Muro"_s, u"suelo"_s, u"Puerta"_s, u"Muro norte"_s, u"Escalera"_s};
    const struct
    {
        QString busqueda;
        QStringList quedan;
    } casos[] = {
        {u""_s, piezas},
        {u"   "_s, piezas},
        {u"muro"_s, {u"Muro"_s, u"Muro norte"_s}},
        {u"  MURO N "_s, {u"Muro norte"_s}},
        {u"er"_s, {u"Puerta"_s, u"Escalera"_s}},
        {u"tejado"_s, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DialogosModelo3D::filtrarPiezas(piezas, c.busqueda), c.quedan) << c.busqueda.toStdString();
}

VistaCamara capturada(const QString& id)
{
    return VistaCamara(id, u"Vista"_s, u"0.5rad 1rad 12m"_s, u"0m 1m 0m"_s, u"30deg"_s);
}

QStringList nombres(const VistasEditadas3D& v)
{
    QStringList r;
    for (const VistaCamara& x : v.vistas)
        r.append(x.id() + u'=' + x.nombre());
    return r;
}

TEST(DialogosModelo3D, TresVistasBorrarLaSegundaYLaSiguienteVuelveASerLaTres)
{
    VistasEditadas3D v;
    for (const QString& id : {u"a"_s, u"b"_s, u"c"_s})
        v = DialogosModelo3D::anadirVista(v, capturada(id));
    ASSERT_EQ(nombres(v), (QStringList{u"a=Vista 1"_s, u"b=Vista 2"_s, u"c=Vista 3"_s}));
    // La captura conserva su cámara.
    EXPECT_EQ(v.vistas[1].orbita(), u"0.5rad 1rad 12m"_s);
    EXPECT_EQ(v.vistas[1].objetivo(), u"0m 1m 0m"_s);
    EXPECT_EQ(v.vistas[1].campo(), u"30deg"_s);
    v = DialogosModelo3D::borrarVista(v, u"b"_s);
    EXPECT_EQ(nombres(v), (QStringList{u"a=Vista 1"_s, u"c=Vista 3"_s}));
    v = DialogosModelo3D::anadirVista(v, capturada(u"d"_s));
    EXPECT_EQ(nombres(v), (QStringList{u"a=Vista 1"_s, u"c=Vista 3"_s, u"d=Vista 3"_s}));
}

TEST(DialogosModelo3D, LaEstrellaPoneOQuitaLaVistaDeInicioYBorrarlaLaQuita)
{
    VistasEditadas3D v;
    for (const QString& id : {u"a"_s, u"b"_s})
        v = DialogosModelo3D::anadirVista(v, capturada(id));
    v = DialogosModelo3D::alternarVistaInicial(v, u"a"_s);
    EXPECT_EQ(v.inicial, std::optional(u"a"_s));
    v = DialogosModelo3D::alternarVistaInicial(v, u"b"_s);
    EXPECT_EQ(v.inicial, std::optional(u"b"_s));
    v = DialogosModelo3D::alternarVistaInicial(v, u"b"_s);
    EXPECT_FALSE(v.inicial);
    v = DialogosModelo3D::alternarVistaInicial(v, u"b"_s);
    // Borrar otra la deja; borrar la de inicio la quita.
    v = DialogosModelo3D::borrarVista(v, u"a"_s);
    EXPECT_EQ(v.inicial, std::optional(u"b"_s));
    v = DialogosModelo3D::borrarVista(v, u"b"_s);
    EXPECT_FALSE(v.inicial);
    EXPECT_TRUE(v.vistas.isEmpty());
}

TEST(DialogosModelo3D, RenombrarYMoverCambianSoloEsaVista)
{
    VistasEditadas3D v;
    for (const QString& id : {u"a"_s, u"b"_s, u"c"_s})
        v = DialogosModelo3D::anadirVista(v, capturada(id));
    v = DialogosModelo3D::renombrarVista(v, u"b"_s, u""_s);
    v = DialogosModelo3D::moverVista(v, 2, 0);
    EXPECT_EQ(nombres(v), (QStringList{u"c=Vista 3"_s, u"a=Vista 1"_s, u"b="_s}));
    // Fuera de la lista no se mueve nada.
    EXPECT_EQ(nombres(DialogosModelo3D::moverVista(v, 0, 3)), nombres(v));
    EXPECT_EQ(nombres(DialogosModelo3D::moverVista(v, -1, 0)), nombres(v));
}

TEST(DialogosModelo3D, UnaFilaSoltadaCaeEnLaFilaBajoElPuntero)
{
    // Tres filas de 40 de alto con 8 entre ellas.
    const QList<QRect> filas{QRect(0, 0, 200, 40), QRect(0, 48, 200, 40), QRect(0, 96, 200, 40)};
    const struct
    {
        int y;
        int desde;
        int hasta;
    } casos[] = {
        {-20, 2, 0}, {0, 2, 0}, {39, 2, 0}, {60, 0, 1}, {135, 0, 2}, {400, 0, 2}, {43, 2, 2}, {92, 0, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DialogosModelo3D::destinoArrastre(filas, c.y, c.desde), c.hasta) << c.y;
    EXPECT_EQ(DialogosModelo3D::destinoArrastre({}, 10, 0), 0);
}

// Una página que solo dice que está lista y que el modelo no tiene materiales con nombre.
struct PaginaSinPiezas
{
    PaginaSinPiezas()
    {
        Visor3D::fijarGenerador(
            [](const OpcionesVisor3D&) {
                return uR"(<html><body><script>
chrome.webview.postMessage({ tipo: 'listo' });
chrome.webview.postMessage({ tipo: 'materiales', lista: [] });
</script></body></html>)"_s;
            },
            EsquemaWeb::base());
    }
    ~PaginaSinPiezas() { Visor3D::fijarGenerador({}, {}); }
};

TEST(DialogoPieza3D, UnModeloSinPiezasConNombreLoDiceEnLugarDeLaLista)
{
    PaginaSinPiezas pagina;
    DialogoPieza3D d(u"https://modelos.test/sin-nombres.glb"_s);
    d.resize(900, 500);
    d.show();
    EXPECT_FALSE(d.sinPiezas()->isVisible());
    ASSERT_TRUE(esperarQue([&] { return d.piezas().has_value(); }, 30000));
    EXPECT_TRUE(d.piezas()->isEmpty());
    EXPECT_FALSE(d.cargando()->isVisible());
    EXPECT_TRUE(d.sinPiezas()->isVisible());
    EXPECT_EQ(d.sinPiezas()->text(),
              u"Este modelo no tiene piezas con nombre. Los .3dm convertidos por la app "
              u"las nombran por su capa de Rhino."_s);
    EXPECT_TRUE(d.filas().isEmpty());
    // Buscar no cambia nada ni hace aparecer filas.
    d.buscador()->setText(u"muro"_s);
    EXPECT_TRUE(d.filas().isEmpty());
    EXPECT_TRUE(d.sinPiezas()->isVisible());
    EXPECT_FALSE(d.elegida().has_value());
}

} // namespace
