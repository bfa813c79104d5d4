// Las partes de un SVG unidas a valores en el panel: las reglas como tablas (el vínculo nuevo de una parte de
// texto y de una forma, el cambio de modo con y sin reglas, la regla que se cumple alrededor de los límites
// de `entre`, la condición añadida, el operador y las etiquetas de prueba), los modos que ofrece la tarjeta
// de una parte de texto, de una forma y en su variante 3D, la marca de la regla que se cumple, y la sección
// sobre un servidor HTTP local: las partes de un dibujo servido, un dibujo hostil sin partes, un vínculo a
// una parte que el dibujo ya no tiene, la lectura lenta y la descarga que falla.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "Esperar.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Escena/SvgVinculado.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/EditorEscala.h"
#include "Editor/Propiedades/FilaDesplegable.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionVinculosSvg.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <gtest/gtest.h>

#include <QAbstractHttpServer>
#include <QApplication>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace SeccionVinculosSvgTest {

// The `path` inside `defs` carries an id but is not expected among the offered parts, while the
// group `bomba` and the circle nested in it both are. The ids that count come out as bomba,
// piloto, presion, in document order, and the tests pick parts by those positions.
const QString planta =
    u"<svg xmlns=\"http://www.w3.org/2000/svg\"><defs><path id=\"oculta\"/></defs>"
    u"<g id=\"bomba\"><circle id=\"piloto\" r=\"4\"/></g><text id=\"presion\">0</text></svg>"_s;
// Una entidad declarada: el lector de SVG la rechaza entera.
const QString hostil = u"<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">]>"
                       u"<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"bomba\">&a;</g></svg>"_s;

// Sirve SVG por ruta en 127.0.0.1: "/lento.svg" no contesta hasta `soltarLentos`; lo que no está, 500.
class ServidorSvg : public QAbstractHttpServer
{
public:
    // Port 0 lets the system pick a free one, so several runs can share the machine without
    // clashing. The base address can only be built after `listen` has returned the port it got.
    ServidorSvg()
    {
        const quint16 puerto = listen(QHostAddress::LocalHost, 0);
        _base = u"http://127.0.0.1:"_s + QString::number(puerto);
    }
    QString url(const QString& ruta) const { return _base + ruta; }
    // Serving a path again replaces its bytes. A path has to be registered before the panel asks
    // for it, because a request for an unknown one is answered with a 500 on the spot.
    void servir(const QString& ruta, const QString& svg) { _rutas[ruta] = svg.toUtf8(); }
    void soltarLentos()
    {
        // The slow requests get the bytes of `/planta.svg`, so that path must have been served
        // first; otherwise the index operator would insert an empty entry and send it. Emptying
        // the list afterwards makes a second call harmless, which lets `TearDown` call this even
        // if the test already did.
        for (auto& r : _lentos)
            r->write(_rutas[u"/planta.svg"_s], {{"Content-Type", "image/svg+xml"}},
                     QHttpServerResponder::StatusCode::Ok);
        _lentos.clear();
    }
    // Tests wait on this count before looking at the reading state, so they know the request has
    // arrived and is being held.
    int pendientes() const { return static_cast<int>(_lentos.size()); }

protected:
    // Returning true tells the Qt server that the request has been dealt with. That also holds for
    // the slow path, where the answer is written later, and for the 500, which is a deliberate
    // reply.
    bool handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket) override
    {
        const QString ruta = peticion.url().path();
        auto responder = makeResponder(peticion, socket);
        if (ruta == u"/lento.svg") {
            // The responder has to outlive this function for the request to remain unanswered, so
            // it is moved to the heap and kept until `soltarLentos` writes to it. It can be moved
            // but not copied.
            _lentos.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
            return true;
        }
        // `find` leaves the map untouched when the path is unknown. Indexing would create an empty
        // entry, and the next request for the same path would get a 200 with no body where a
        // failure is wanted.
        const auto i = _rutas.find(ruta);
        if (i == _rutas.end()) {
            responder.write(QHttpServerResponder::StatusCode::InternalServerError);
            return true;
        }
        responder.write(i->second, {{"Content-Type", "image/svg+xml"}}, QHttpServerResponder::StatusCode::Ok);
        return true;
    }
    // The base class requires this override for requests that `handleRequest` declines. Here each
    // branch of `handleRequest` returns true, so the failing download in the tests is its 500 and
    // not this 404.
    void missingHandler(const QHttpServerRequest& peticion, QTcpSocket* socket) override
    {
        makeResponder(peticion, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    QString _base;
    std::map<QString, QByteArray> _rutas;
    std::vector<std::unique_ptr<QHttpServerResponder>> _lentos;
};

// Builds a new reference on each call, so tests compare by `clave()` and not by object. The links
// written as JSON further down use the same pair, "d" and 7, and therefore name the same source.
ReferenciaParametro presion()
{
    return ReferenciaParametro::deParametro(u"d"_s, 7, u"Presión"_s);
}

// The labels keep the order of the options, so a position in the returned list is the index that
// `elegir` takes. The pointer must not be null.
QStringList etiquetas(const DesplegableEditor* d)
{
    QStringList r;
    for (const auto& o : d->opciones())
        r << o.etiqueta;
    return r;
}

// Stands in for the source picker and answers without waiting for anyone. The reference is taken
// by value because a coroutine keeps its own copy of such parameters; a reference to the temporary
// from `presion()` could outlive its object.
QCoro::Task<std::optional<ReferenciaParametro>> fuenteElegidaSvg(ReferenciaParametro r)
{
    co_return r;
}

} // namespace SeccionVinculosSvgTest

using namespace SeccionVinculosSvgTest;

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

TEST(VinculosSvgReglas, ElVinculoNuevoDeUnaParteDeTextoYDeUnaForma)
{
    // Text parts (`text`, `tspan`) start by writing the value and carry no rules. The group and
    // the circle start in colour mode with two rules, grey for 0 and green for 1, which suits an
    // on/off signal without further editing.
    const struct
    {
        ParteSvg parte;
        ModoVinculoSvg modo;
        QList<ReglaVinculoSvg> reglas;
    } casos[] = {
        {{u"valor"_s, u"tspan"_s}, ModoVinculoSvg::valor, {}},
        {{u"titulo"_s, u"text"_s}, ModoVinculoSvg::valor, {}},
        {{u"bomba"_s, u"g"_s},
         ModoVinculoSvg::color,
         {ReglaVinculoSvg(OperadorRegla::igual, Numero::entero(0), std::nullopt, 0xFF9E9E9E),
          ReglaVinculoSvg(OperadorRegla::igual, Numero::entero(1), std::nullopt, 0xFF43A047)}},
        {{u"piloto"_s, u"circle"_s},
         ModoVinculoSvg::color,
         {ReglaVinculoSvg(OperadorRegla::igual, Numero::entero(0), std::nullopt, 0xFF9E9E9E),
          ReglaVinculoSvg(OperadorRegla::igual, Numero::entero(1), std::nullopt, 0xFF43A047)}},
    };
    for (const auto& c : casos) {
        const VinculoSvg v = Propiedades::vinculoNuevo(c.parte, presion());
        EXPECT_EQ(v.idSvg(), c.parte.id);
        EXPECT_EQ(v.modo(), c.modo) << c.parte.tipo.toStdString();
        // The sizes must match before the loop below indexes both lists, so this one stops the
        // test instead of letting it read past the end.
        ASSERT_EQ(v.reglas().size(), c.reglas.size()) << c.parte.tipo.toStdString();
        for (int i = 0; i < c.reglas.size(); ++i) {
            EXPECT_EQ(v.reglas()[i].operador(), c.reglas[i].operador());
            EXPECT_EQ(v.reglas()[i].valor(), c.reglas[i].valor());
            EXPECT_EQ(v.reglas()[i].color(), c.reglas[i].color());
        }
        ASSERT_TRUE(v.fuente());
        EXPECT_EQ(v.fuente()->clave(), presion().clave());
        // No decimals are set, the unit is shown and the scale runs from 0 to 60 with four
        // colours. These defaults are the same for the four parts, including those whose mode does
        // not start with the scale.
        EXPECT_FALSE(v.decimales());
        EXPECT_TRUE(v.conUnidad());
        EXPECT_DOUBLE_EQ(v.escala().minimo(), 0);
        EXPECT_DOUBLE_EQ(v.escala().maximo(), 60);
        EXPECT_EQ(v.escala().colores(), (QList<QRgb>{0xFF2B7FD8, 0xFF29B6A8, 0xFFF6C344, 0xFFE53935}));
    }
}

TEST(VinculosSvgReglas, ElCambioDeModoConYSinReglas)
{
    // The two starting points come from `vinculoNuevo` itself: a `text` is born with no rules and
    // a `g` with two. If those defaults change, the expected counts in this table change with
    // them.
    const VinculoSvg sinReglas = Propiedades::vinculoNuevo({u"t"_s, u"text"_s}, presion());
    const VinculoSvg conDos = Propiedades::vinculoNuevo({u"g"_s, u"g"_s}, presion());
    const struct
    {
        const char* nombre;
        VinculoSvg desde;
        ModoVinculoSvg hacia;
        qsizetype reglas;
        std::optional<QRgb> primera;
    } casos[] = {
        {"SinReglasAColorEmpiezaConUna", sinReglas, ModoVinculoSvg::color, 1, 0xFFBE2918},
        {"SinReglasAOcultarEmpiezaConUna", sinReglas, ModoVinculoSvg::ocultar, 1, 0xFFBE2918},
        {"SinReglasAEscalaSigueSin", sinReglas, ModoVinculoSvg::escala, 0, std::nullopt},
        {"ConDosAValorLasGuarda", conDos, ModoVinculoSvg::valor, 2, 0xFF9E9E9E},
        {"ConDosAOcultarLasGuarda", conDos, ModoVinculoSvg::ocultar, 2, 0xFF9E9E9E},
        {"ConDosAEscalaLasGuarda", conDos, ModoVinculoSvg::escala, 2, 0xFF9E9E9E},
    };
    for (const auto& c : casos) {
        // Only colour and hide need a rule to do anything, so an empty list gains one on entering
        // them, while the scale leaves it empty. Existing rules survive each change, even to modes
        // that do not use them, so going back does not lose the user's work.
        const VinculoSvg v = Propiedades::vinculoConModo(c.desde, c.hacia);
        EXPECT_EQ(v.modo(), c.hacia) << c.nombre;
        ASSERT_EQ(v.reglas().size(), c.reglas) << c.nombre;
        if (c.primera) {
            EXPECT_EQ(v.reglas().first().color(), *c.primera) << c.nombre;
        }
    }
    // La que se puso al pasar a color sigue al volver a escribir el valor.
    const VinculoSvg vuelta = Propiedades::vinculoConModo(
        Propiedades::vinculoConModo(sinReglas, ModoVinculoSvg::color), ModoVinculoSvg::valor);
    // The path here is value, colour, value. The rule added in the middle, equal to 1, is still
    // there at the end, although writing the value does not need it.
    ASSERT_EQ(vuelta.reglas().size(), 1);
    EXPECT_EQ(vuelta.reglas().first().operador(), OperadorRegla::igual);
    EXPECT_DOUBLE_EQ(vuelta.reglas().first().valor().valor(), 1);
}

TEST(VinculosSvgReglas, LaReglaQueSeCumpleAlrededorDeLosLimitesDeEntre)
{
    // The two rules overlap on purpose: 15 is between 10 and 20 and also greater than 5. The
    // expected index is 0, so the first rule that holds wins and their order matters.
    const QList<ReglaVinculoSvg> reglas{
        ReglaVinculoSvg(OperadorRegla::entre, Numero::entero(10), Numero::entero(20), 0xFF000001),
        ReglaVinculoSvg(OperadorRegla::mayor, Numero::entero(5), std::nullopt, 0xFF000002)};
    const struct
    {
        std::optional<double> valor;
        std::optional<int> cumplida;
    } casos[] = {
        {std::nullopt, std::nullopt}, {4.9, std::nullopt}, {9.99, 1}, {10, 0}, {15, 0}, {20, 0}, {20.01, 1},
    };
    // Both limits of `entre` are included: 10 and 20 give index 0, while 9.99 and 20.01 fall
    // through to the second rule and give 1. 4.9 meets neither, and a missing value meets none.
    // The -1 only labels that last case in a failure message.
    for (const auto& c : casos)
        EXPECT_EQ(Propiedades::reglaCumplida(reglas, c.valor), c.cumplida) << c.valor.value_or(-1);
}

TEST(VinculosSvgReglas, LaCondicionAnadidaYElOperador)
{
    QList<ReglaVinculoSvg> reglas;
    // With no rules to build on, the new condition compares with 1 and takes the first palette
    // colour.
    const ReglaVinculoSvg primera = Propiedades::reglaVinculoAnadida(reglas);
    EXPECT_DOUBLE_EQ(primera.valor().valor(), 1);
    EXPECT_EQ(primera.color(), 0xFFBE2918u);
    reglas.append(ReglaVinculoSvg(OperadorRegla::igual, Numero::real(2.7), std::nullopt, 0xFF000000));
    // The new value is a whole number taken from the last rule: after 2.7 comes 3, not 3.7.
    EXPECT_DOUBLE_EQ(Propiedades::reglaVinculoAnadida(reglas).valor().valor(), 3);
    const QList<QRgb> paleta{0xFFBE2918, 0xFF37474F, 0xFF1E88E5, 0xFF43A047, 0xFFF9A825, 0xFF8E24AA};
    QList<ReglaVinculoSvg> crecen;
    // The colour depends on how many rules there already are. Seven rounds are needed to see the
    // palette of six wrap: with six rules in the list, 6 % 6 is 0 and the first colour returns.
    for (int i = 0; i < 7; ++i) {
        const ReglaVinculoSvg r = Propiedades::reglaVinculoAnadida(crecen);
        EXPECT_EQ(r.color(), paleta[i % 6]) << i;
        crecen.append(r);
    }

    // Switching to `entre` needs a second value, and one is proposed 10 above the first: 5 gives
    // 15. A second value already present, such as 40, is kept, and an operator with a single
    // operand drops it so no stale limit stays behind.
    const ReglaVinculoSvg cinco(OperadorRegla::igual, Numero::entero(5), std::nullopt, 0xFF000000);
    const ReglaVinculoSvg entre = Propiedades::reglaVinculoConOperador(cinco, OperadorRegla::entre);
    ASSERT_TRUE(entre.valor2());
    EXPECT_DOUBLE_EQ(entre.valor2()->valor(), 15);
    const ReglaVinculoSvg otraVez = Propiedades::reglaVinculoConOperador(
        entre.copyWith({.valor2 = Numero::entero(40)}), OperadorRegla::entre);
    EXPECT_DOUBLE_EQ(otraVez.valor2()->valor(), 40) << "un segundo valor que ya estaba se conserva";
    const ReglaVinculoSvg mayor = Propiedades::reglaVinculoConOperador(entre, OperadorRegla::mayor);
    EXPECT_EQ(mayor.operador(), OperadorRegla::mayor);
    EXPECT_FALSE(mayor.valor2());
}

TEST(VinculosSvgReglas, LasFuentesDistintasYSusEtiquetasDePrueba)
{
    const ReferenciaParametro sinNombre = ReferenciaParametro::deParametro(u"d"_s, 8);
    // Three links yield one source: the first two share a key and the third has none. Each
    // distinct source gets one test field, so this list decides how many the panel shows.
    QList<VinculoSvg> vinculos{Propiedades::vinculoNuevo({u"a"_s, u"g"_s}, presion()),
                               Propiedades::vinculoNuevo({u"b"_s, u"g"_s}, presion()), VinculoSvg(u"c"_s)};
    ASSERT_EQ(Propiedades::fuentesDeVinculos(vinculos).size(), 1);
    // With a single source the label can be generic, even though this one has a name. With two,
    // each label must tell them apart, so the name is used, or the word "valor" when the reference
    // has none.
    EXPECT_EQ(Propiedades::etiquetaPruebaVinculo(presion(), 1), u"Probar con valor"_s);
    vinculos.append(Propiedades::vinculoNuevo({u"d"_s, u"g"_s}, sinNombre));
    const QList<ReferenciaParametro> dos = Propiedades::fuentesDeVinculos(vinculos);
    ASSERT_EQ(dos.size(), 2);
    EXPECT_EQ(dos[0].clave(), presion().clave());
    EXPECT_EQ(Propiedades::etiquetaPruebaVinculo(dos[0], 2), u"Probar: Presión"_s);
    EXPECT_EQ(Propiedades::etiquetaPruebaVinculo(dos[1], 2), u"Probar: valor"_s);
}

// ─── La tarjeta ────────────────────────────────────────────────────────────────────────────────

TEST(TarjetaVinculoSvg, LosModosQueOfrecePorParteYEnLaVariante3D)
{
    // A missing part means two different things here. In the normal card the drawing no longer has
    // it, so the warning shows and the modes are those of a shape. In the 3D variant it is the
    // usual state: no warning, no hiding, and the id appears without the "#".
    const struct
    {
        const char* nombre;
        std::optional<ParteSvg> parte;
        bool variante3D;
        QStringList modos;
        bool aviso;
        QString id;
    } casos[] = {
        {"Texto",
         ParteSvg{u"p"_s, u"text"_s},
         false,
         {u"Color según reglas"_s, u"Color según el valor"_s, u"Ocultar según reglas"_s,
          u"Escribir el valor"_s},
         false,
         u"#p"_s},
        {"Forma",
         ParteSvg{u"p"_s, u"rect"_s},
         false,
         {u"Color según reglas"_s, u"Color según el valor"_s, u"Ocultar según reglas"_s},
         false,
         u"#p"_s},
        {"Variante3D",
         std::nullopt,
         true,
         {u"Color según reglas"_s, u"Color según el valor"_s},
         false,
         u"p"_s},
        {"ParteQueYaNoEsta",
         std::nullopt,
         false,
         {u"Color según reglas"_s, u"Color según el valor"_s, u"Ocultar según reglas"_s},
         true,
         u"#p"_s},
    };
    for (const auto& c : casos) {
        Propiedades::TarjetaVinculo tarjeta;
        // The link is built from a `rect` in each row, even in the text one, so the extra
        // "Escribir el valor" mode can only come from the `parte` handed to the card.
        tarjeta.fijar({.vinculo = Propiedades::vinculoNuevo({u"p"_s, u"rect"_s}, presion()),
                       .parte = c.parte,
                       .variante3D = c.variante3D});
        // A widget does not count as visible until its window is shown, so the warning can only be
        // checked after this call.
        UtilWidgets::mostrar(&tarjeta, QSize(340, 400));
        EXPECT_EQ(etiquetas(tarjeta.modo()), c.modos) << c.nombre;
        EXPECT_EQ(tarjeta.aviso()->isVisible(), c.aviso) << c.nombre;
        EXPECT_EQ(tarjeta.id()->toolTip(), c.id) << c.nombre;
        EXPECT_EQ(tarjeta.textoFuente()->text(), u"Presión"_s);
    }
}

TEST(TarjetaVinculoSvg, LaReglaQueSeCumpleSeMarcaYCambiaConElValor)
{
    VinculoSvg v = Propiedades::vinculoNuevo({u"p"_s, u"rect"_s}, presion());
    std::optional<VinculoSvg> entregado;
    Propiedades::TarjetaVinculo tarjeta;
    // `v` is captured by reference, so each call hands the card whatever link `v` holds at that
    // moment. `alCambiar` just stores the edited link in `entregado`; the test must copy it into
    // `v` and call this again for the card to receive it.
    const auto fijar = [&](std::optional<double> valor) {
        tarjeta.fijar({.vinculo = v,
                       .parte = ParteSvg{u"p"_s, u"rect"_s},
                       .valor = valor,
                       .alCambiar = [&](const VinculoSvg& n) { entregado = n; }});
    };
    fijar(std::nullopt);
    UtilWidgets::mostrar(&tarjeta, QSize(340, 400));
    ASSERT_EQ(tarjeta.reglas().size(), 2);
    EXPECT_FALSE(tarjeta.reglas()[0]->cumplida());
    EXPECT_FALSE(tarjeta.reglas()[1]->cumplida());
    // 1 cumple la segunda (igual a 1) y no la primera (igual a 0).
    fijar(1);
    EXPECT_FALSE(tarjeta.reglas()[0]->cumplida());
    EXPECT_TRUE(tarjeta.reglas()[1]->cumplida());
    // `cumplida()` is right immediately after `fijar`, but `marca()` reaches its final value
    // later, so it is waited for. The same goes for its way back to 0.
    EXPECT_TRUE(esperarQue([&] { return tarjeta.reglas()[1]->marca() == 1; }));
    fijar(0);
    EXPECT_TRUE(tarjeta.reglas()[0]->cumplida());
    EXPECT_TRUE(esperarQue([&] { return tarjeta.reglas()[1]->marca() == 0; }));

    // "Añadir condición" entrega el vínculo con la regla nueva: 1 + 1 en el tercer color de la paleta.
    UtilWidgets::clic(tarjeta.anadir());
    ASSERT_TRUE(entregado);
    ASSERT_EQ(entregado->reglas().size(), 3);
    EXPECT_DOUBLE_EQ(entregado->reglas()[2].valor().valor(), 2);
    EXPECT_EQ(entregado->reglas()[2].color(), 0xFF1E88E5u);
    // Elegir `entre` en la primera (0 sin segundo valor) enseña "Hasta" con 10.
    tarjeta.reglas()[0]->operador()->abrir();
    // Position 6 in the operator list is `entre`, as the check on the delivered link confirms.
    // Reordering the operators would break this index.
    tarjeta.reglas()[0]->operador()->elegir(6);
    UtilWidgets::procesar(200);
    ASSERT_TRUE(entregado);
    // Copying the delivered link and setting it again closes the loop that the owner of the card
    // closes in real use. After it, the second field is filled from the link itself.
    v = *entregado;
    fijar(std::nullopt);
    EXPECT_EQ(v.reglas()[0].operador(), OperadorRegla::entre);
    EXPECT_TRUE(tarjeta.reglas()[0]->hasta()->isVisible());
    EXPECT_EQ(tarjeta.reglas()[0]->hasta()->linea()->text(), u"10"_s);
}

// ─── La sección sobre un servidor local ────────────────────────────────────────────────────────

class SeccionVinculosSvgPanel : public ApoyoPanel::ConCajaTemporal
{
protected:
    // Texts of drawings are forgotten before and after each test, so what one test downloaded
    // cannot answer for the next. The paths are registered here, before `montar` creates a panel
    // that requests them.
    void SetUp() override
    {
        olvidarTextosSvg();
        servidor.servir(u"/planta.svg"_s, planta);
        servidor.servir(u"/hostil.svg"_s, hostil);
        // Un dibujo grande de la cuenta: más que el límite de lo que se descarga.
        servidor.servir(u"/enorme.svg"_s, u"<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"bomba\"/>"_s +
                                              QString(int(maximoBytesSvg) + 10, u' ') + u"</svg>"_s);
    }
    void TearDown() override
    {
        // The panel goes first, so the held answers are released when there is no section left to
        // update. Events are then processed to let those replies finish, and the texts are
        // forgotten last to cover anything that came in meanwhile.
        panel.reset();
        servidor.soltarLentos();
        UtilWidgets::procesar();
        olvidarTextosSvg();
    }
    void montar(const QString& ruta, const std::string& vinculos = "[]",
                AccionesPanelPropiedades acciones = {})
    {
        // The old panel holds a raw pointer to the controller, so it must be destroyed before `c`
        // is replaced below. A test can therefore mount several drawings in a row.
        panel.reset();
        const std::string imagen = R"({"id":"im","tipo":"imagen",)" + marco(0, 0, 200, 200) + R"(,"url":")" +
                                   servidor.url(ruta).toStdString() + R"(","vinculos":)" + vinculos + "}";
        c = std::make_unique<EditorDiagramaController>(leer(documento(pantalla("p1", "Sala", imagen))));
        // The image is selected before the panel exists, so the panel is built already showing its
        // properties.
        c->seleccionar(u"im"_s);
        panel = std::make_unique<PanelPropiedades>(c.get(), std::move(acciones));
        UtilWidgets::mostrar(panel.get(), QSize(380, 3000));
    }
    template <class W = QWidget> W* fila(const QString& clave)
    {
        // Rows discarded with `deleteLater` stay in the widget tree until this event is delivered.
        // Flushing it first keeps the search from returning an old row with the same key.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ApoyoPanel::fila<W>(panel->lista(), clave);
    }
    Propiedades::SeccionVinculosSvg* seccion()
    {
        return panel->lista()->findChild<Propiedades::SeccionVinculosSvg*>();
    }
    // Returns an empty text when the row is not there yet, so it can be polled inside `esperarQue`
    // while the panel is still being built.
    QString entrada()
    {
        auto* l = fila<QLabel>(u"svg_entrada"_s);
        return l ? l->text() : QString();
    }
    // Cards are keyed by the position of their link, not by its id. After removing link 0, the one
    // that was 1 is found at 0.
    Propiedades::TarjetaVinculo* tarjeta(int i)
    {
        return fila<Propiedades::TarjetaVinculo>(u"vinculo_im_"_s + QString::number(i));
    }
    // Found by its placeholder text; null means that no part is on offer. The panel may rebuild
    // its rows after an edit, so tests call this again each time instead of keeping the pointer.
    DesplegableEditor* vincular()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto* d : panel->findChildren<DesplegableEditor*>())
            if (d->marcador() == u"Vincular una parte…")
                return d;
        return nullptr;
    }
    // Asks the controller for the current screen on each call. The element is constant, so a
    // pointer kept from before an edit would not show the new links.
    std::shared_ptr<const ElementoImagen> imagen()
    {
        return std::dynamic_pointer_cast<const ElementoImagen>(buscar(c->pantalla(), u"im"_s));
    }

    ServidorSvg servidor;
    std::unique_ptr<EditorDiagramaController> c;
    // Declared after `c`, so it is destroyed before the controller it points to.
    std::unique_ptr<PanelPropiedades> panel;
};

// This text appears for a drawing without usable parts and also when the download fails.
const QString sinPartes =
    u"Este SVG no tiene partes con nombre. En Inkscape, ponles un ID (Objeto › Propiedades "
    u"del objeto); en Illustrator, nombra sus capas. Luego vuelve a subirlo."_s;
const QString conPartes =
    u"Une partes del dibujo a valores: que una tubería cambie de color, que un piloto se "
    u"apague, que un texto enseñe la presión."_s;

TEST_F(SeccionVinculosSvgPanel, LasPartesDeUnDibujoServidoSeVinculanYDejanDeOfrecerse)
{
    AccionesPanelPropiedades acciones;
    // Linking a part asks for its source through this action; here it answers straight away with
    // `presion()`.
    acciones.elegirFuente = [] { return fuenteElegidaSvg(presion()); };
    montar(u"/planta.svg"_s, "[]", std::move(acciones));
    ASSERT_TRUE(esperarQue([&] { return entrada() == conPartes; }));
    ASSERT_TRUE(vincular());
    EXPECT_EQ(etiquetas(vincular()), (QStringList{u"bomba"_s, u"piloto"_s, u"presion"_s}));

    const qsizetype pasos = c->pasosDeshacer();
    vincular()->abrir();
    vincular()->elegir(2); // "presion", un texto
    ASSERT_TRUE(esperarQue([&] { return imagen()->vinculos().size() == 1; }));
    // Choosing the part and its source counts as one undo step, so a single undo takes back the
    // whole link.
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(imagen()->vinculos()[0].idSvg(), u"presion"_s);
    EXPECT_EQ(imagen()->vinculos()[0].modo(), ModoVinculoSvg::valor);
    ASSERT_TRUE(esperarQue([&] { return tarjeta(0) && vincular(); }));
    // A part can be linked once: "presion" has left the list, which moves nothing here but will
    // shift the later indexes, so 0 is "bomba" now and "piloto" after that.
    EXPECT_EQ(etiquetas(vincular()), (QStringList{u"bomba"_s, u"piloto"_s}));
    EXPECT_TRUE(tarjeta(0)->decimales()->isVisible());
    // Una fuente: un campo de prueba, "Probar con valor", que marca la regla en la tarjeta.
    auto* prueba = fila<Propiedades::CampoPrueba>(u"prueba_svg_im_"_s + presion().clave());
    ASSERT_TRUE(prueba);

    vincular()->abrir();
    vincular()->elegir(0); // "bomba", un grupo: dos reglas
    ASSERT_TRUE(esperarQue([&] { return imagen()->vinculos().size() == 2 && tarjeta(1); }));
    EXPECT_EQ(imagen()->vinculos()[1].reglas().size(), 2);
    // Looked up again because adding a link may have replaced the row found earlier.
    prueba = fila<Propiedades::CampoPrueba>(u"prueba_svg_im_"_s + presion().clave());
    ASSERT_TRUE(prueba);
    // Typing 1 in the test field meets the second default rule of "bomba", equal to 1, and not the
    // first, equal to 0. No real reading is needed.
    QTest::keyClicks(prueba->linea(), u"1"_s);
    UtilWidgets::procesar();
    ASSERT_TRUE(tarjeta(1));
    EXPECT_TRUE(tarjeta(1)->reglas()[1]->cumplida());
    EXPECT_FALSE(tarjeta(1)->reglas()[0]->cumplida());

    vincular()->abrir();
    vincular()->elegir(0); // "piloto": ya no queda ninguna libre
    ASSERT_TRUE(esperarQue([&] { return imagen()->vinculos().size() == 3; }));
    EXPECT_FALSE(vincular());
    // Quitar un vínculo devuelve su parte al desplegable.
    UtilWidgets::clic(tarjeta(0)->quitar());
    ASSERT_TRUE(esperarQue([&] { return imagen()->vinculos().size() == 2 && vincular(); }));
    // Card 0 was the link to "presion", the first one created, so that is the part that becomes
    // free while the other two stay linked.
    EXPECT_EQ(etiquetas(vincular()), (QStringList{u"presion"_s}));
}

TEST_F(SeccionVinculosSvgPanel, UnDibujoHostilOEnormeNoDaPartes)
{
    // Both drawings contain a group `bomba`. The second is well-formed and padded with spaces to
    // exceed `maximoBytesSvg`, so its size is the reason it yields no parts.
    for (const QString& ruta : {u"/hostil.svg"_s, u"/enorme.svg"_s}) {
        montar(ruta);
        ASSERT_TRUE(esperarQue([&] { return entrada() == sinPartes; })) << ruta.toStdString();
        EXPECT_FALSE(vincular()) << ruta.toStdString();
        EXPECT_TRUE(seccion()->partes().isEmpty());
    }
}

TEST_F(SeccionVinculosSvgPanel, UnVinculoAUnaParteQueYaNoEstaLoAvisaYSeQuita)
{
    montar(
        u"/planta.svg"_s,
        R"([{"idSvg":"valvula","modo":"color","fuente":{"controlUuid":"d","parametroId":7,"nombre":"Presión"}},)"
        R"({"idSvg":"piloto","modo":"color","fuente":{"controlUuid":"d","parametroId":7,"nombre":"Presión"}}])");
    // Whether a part is missing is known once the drawing has been read, so the warnings are
    // checked after this wait. `planta` has "piloto" but no "valvula".
    ASSERT_TRUE(esperarQue([&] { return entrada() == conPartes; }));
    ASSERT_TRUE(tarjeta(0) && tarjeta(1));
    EXPECT_TRUE(tarjeta(0)->aviso()->isVisible());
    EXPECT_EQ(tarjeta(0)->aviso()->text(), u"El SVG ya no tiene esta parte."_s);
    EXPECT_FALSE(tarjeta(1)->aviso()->isVisible());
    // Dos vínculos de la misma fuente, un solo campo de prueba.
    EXPECT_EQ(panel->findChildren<Propiedades::CampoPrueba*>().size(), 1);
    UtilWidgets::clic(tarjeta(0)->quitar());
    ASSERT_TRUE(esperarQue([&] { return imagen()->vinculos().size() == 1; }));
    EXPECT_EQ(imagen()->vinculos()[0].idSvg(), u"piloto"_s);
    // The remaining card takes position 0 and must show no warning, which proves that the state of
    // the removed card does not stay with the position.
    ASSERT_TRUE(esperarQue([&] { return tarjeta(0) && !tarjeta(1); }));
    EXPECT_FALSE(tarjeta(0)->aviso()->isVisible());
}

TEST_F(SeccionVinculosSvgPanel, MientrasSeLeeLoDiceYUnaDescargaQueFallaDejaLosVinculos)
{
    montar(u"/lento.svg"_s, R"([{"idSvg":"bomba","modo":"color"}])");
    // La vista previa del archivo también lo pide: al menos una petición espera.
    ASSERT_TRUE(esperarQue([&] { return servidor.pendientes() >= 1; }));
    // These checks need the request still held: once it is released, the text changes and the list
    // of parts appears.
    EXPECT_EQ(entrada(), u"Leyendo el SVG…"_s);
    EXPECT_TRUE(seccion()->leyendo());
    EXPECT_FALSE(vincular());
    ASSERT_TRUE(tarjeta(0));
    EXPECT_FALSE(tarjeta(0)->aviso()->isVisible()) << "mientras se lee no se sabe si la parte falta";
    servidor.soltarLentos();
    ASSERT_TRUE(esperarQue([&] { return entrada() == conPartes; }));
    EXPECT_TRUE(vincular());
    EXPECT_FALSE(tarjeta(0)->aviso()->isVisible()) << "el dibujo tiene la bomba";

    montar(u"/no_esta.svg"_s,
           R"([{"idSvg":"bomba","modo":"ocultar","reglas":[{"operador":"igual","valor":1}]}])");
    // The server answers this path with a 500. Unlike during the reading, the result is now final,
    // so the part counts as missing and its card warns, but the link itself remains in the
    // document.
    ASSERT_TRUE(esperarQue([&] { return entrada() == sinPartes; }));
    EXPECT_FALSE(vincular());
    ASSERT_TRUE(tarjeta(0));
    EXPECT_TRUE(tarjeta(0)->aviso()->isVisible());
    EXPECT_EQ(tarjeta(0)->textoFuente()->text(), u"Elegir valor…"_s);
    // El vínculo se sigue editando: "Añadir condición" es un paso.
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(tarjeta(0)->anadir());
    // The added condition follows the existing one, equal to 1, so it compares with 2. Editing
    // rules does not depend on having the drawing.
    ASSERT_TRUE(esperarQue([&] { return imagen()->vinculos()[0].reglas().size() == 2; }));
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_DOUBLE_EQ(imagen()->vinculos()[0].reglas()[1].valor().valor(), 2);
}
