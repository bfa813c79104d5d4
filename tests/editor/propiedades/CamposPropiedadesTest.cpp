// El kit de campos del panel: qué comunica cada componente con lo que se escribe o se arrastra, y qué
// muestra mientras tanto. Widgets reales con eventos de teclado y ratón.

#include "Editor/Propiedades/CamposPropiedades.h"

#include "NombreCaso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;
using namespace Propiedades;

namespace CamposPropiedadesTestInterno {

// Una ventana con el componente y un segundo campo que se lleva el foco.
struct Ventana
{
    // Declared before `otro` on purpose: the layout makes both fields children of `raiz`, and
    // members are destroyed in reverse order. `otro` goes first and detaches itself from its
    // parent, then `raiz` deletes the component, which the tests create with `new`. In the
    // opposite order `raiz` would try to delete a member.
    QWidget raiz;
    QLineEdit otro;
    // Takes over `campo`: adding it to the layout makes it a child of `raiz`, so the tests keep a
    // plain pointer and don't delete it. The pointer is valid while the Ventana lives.
    explicit Ventana(QWidget* campo)
    {
        auto* capa = new QVBoxLayout(&raiz);
        capa->addWidget(campo);
        capa->addWidget(&otro);
        UtilWidgets::mostrar(&raiz, QSize(320, 200));
        // Focus in and focus out reach the fields when their window is the active one, and several
        // tests depend on a focus loss confirming the text.
        raiz.activateWindow();
        QApplication::setActiveWindow(&raiz);
    }
    // Moves the focus to the neighbour as the Tab key would, which is how the tests provoke a
    // confirmation without Intro.
    void quitarFoco() { otro.setFocus(Qt::TabFocusReason); }
};

// ─── Campo numérico ────────────────────────────────────────────────────────────────────────────

struct CasoNumero
{
    const char* nombre;
    double actual;
    // Empty means there is no lower bound; the case with -3 then goes through unlimited.
    std::optional<double> minimo;
    const char16_t* escrito;
    std::optional<double> comunicado; // nada: no comunica
    const char16_t* queda;            // lo que se ve en el campo después de Intro
};

class ConfirmacionCampoNumero : public testing::TestWithParam<CasoNumero>
{
};

TEST_P(ConfirmacionCampoNumero, ComunicaSoloUnNumeroNuevoYLimitadoPorAbajo)
{
    // The variables the callback writes are declared before the window, so they outlive the
    // widget, which is destroyed with `v` at the end of the test.
    const CasoNumero& k = GetParam();
    std::optional<double> recibido;
    int llamadas = 0;
    // The comma in the callback stores the value and counts the call in a single statement. The
    // counter is needed because a repeated notification with the same number would not show in
    // `recibido`.
    auto* campo = new CampoNumero(
        u"X"_s, k.actual, [&](double v) { recibido = v, ++llamadas; }, k.minimo);
    Ventana v(campo);
    campo->linea()->setFocus();
    // With everything selected, the first key replaces the starting number. In the empty case no
    // key is sent, so Intro confirms the untouched number and nothing is communicated.
    campo->linea()->selectAll();
    QTest::keyClicks(campo->linea(), QString::fromUtf16(k.escrito));
    QTest::keyClick(campo->linea(), Qt::Key_Return);
    EXPECT_EQ(recibido, k.comunicado);
    EXPECT_EQ(llamadas, k.comunicado ? 1 : 0);
    // The text is checked apart from the number because they can differ. With a minimum of 4,
    // typing -5 communicates 4 but the field still reads "-5", as nobody has called `fijar` yet.
    EXPECT_EQ(campo->linea()->text(), QString::fromUtf16(k.queda));
}

// Three outcomes are covered. A readable new number is communicated and the text stays as typed;
// "12,0" reads as 12, equal to the current one, so it stays without a call; an unreadable text
// such as "1.2.3" or "-" is replaced by the formatted current number. Letters are dropped key by
// key, so "a1b2" ends up as 12.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConfirmacionCampoNumero,
    testing::Values(CasoNumero{"nuevo", 12, {}, u"15", 15.0, u"15"},
                    CasoNumero{"coma_como_punto", 12, {}, u"7,5", 7.5, u"7,5"},
                    CasoNumero{"igual_con_coma", 12, {}, u"12,0", std::nullopt, u"12,0"},
                    CasoNumero{"bajo_el_minimo", 10, 4.0, u"-5", 4.0, u"-5"},
                    CasoNumero{"dos_puntos_vuelve", 12, {}, u"1.2.3", std::nullopt, u"12"},
                    CasoNumero{"menos_solo_vuelve", 12.5, {}, u"-", std::nullopt, u"12.5"},
                    CasoNumero{"vacio_vuelve", 3, {}, u"", std::nullopt, u"3"},
                    CasoNumero{"letras_no_entran", 3, {}, u"a1b2", 12.0, u"12"},
                    CasoNumero{"negativo", 0, {}, u"-3", -3.0, u"-3"}),
    NombreCaso());

TEST(CampoNumero, MuestraEnterosSinDecimalesYLosDemasConUno)
{
    EXPECT_EQ(formatoCampoNumero(12), u"12"_s);
    EXPECT_EQ(formatoCampoNumero(-3), u"-3"_s);
    EXPECT_EQ(formatoCampoNumero(12.5), u"12.5"_s);
    // 12.25 is exact in binary, so this pins the tie: it goes up to 12.3, where rounding to even
    // would give 12.2.
    EXPECT_EQ(formatoCampoNumero(12.25), u"12.3"_s);
    // The choice of format looks at the number before rounding: 0.04 is not an integer, so it
    // keeps its decimal and reads "0.0", not "0".
    EXPECT_EQ(formatoCampoNumero(0.04), u"0.0"_s);
}

TEST(CampoNumero, PerderElFocoConfirmaYSinFocoMuestraElNumeroDelQueLlama)
{
    // The order matters: type with the focus, rebuild with another number, lose the focus, rebuild
    // again. The same `fijar` call has to respect the text in the first rebuild and replace it in
    // the second.
    std::optional<double> recibido;
    auto* campo = new CampoNumero(u"Y"_s, 20, [&](double v) { recibido = v; });
    Ventana v(campo);
    campo->linea()->setFocus();
    campo->linea()->selectAll();
    QTest::keyClicks(campo->linea(), u"33"_s);
    // Con el foco, un número nuevo del que llama no pisa lo escrito.
    campo->fijar(21, [&](double x) { recibido = x; });
    EXPECT_EQ(campo->linea()->text(), u"33"_s);
    v.quitarFoco();
    // The 33 typed is what gets confirmed, although the caller had passed 21 in between; the
    // rebuild did not discard the pending edit.
    EXPECT_EQ(recibido, 33.0);
    // Sin foco, cada reconstrucción muestra el número del que llama.
    campo->fijar(40, [&](double x) { recibido = x; });
    EXPECT_EQ(campo->linea()->text(), u"40"_s);
}

// ─── Valor editable ────────────────────────────────────────────────────────────────────────────

struct CasoValor
{
    // `escrito` replaces the whole number shown, and an empty `comunicado` means that no call is
    // expected, as in the numeric field.
    const char* nombre;
    const char16_t* escrito;
    std::optional<double> comunicado;
};

class ConfirmacionValorEditable : public testing::TestWithParam<CasoValor>
{
};

TEST_P(ConfirmacionValorEditable, LeeElNumeroSinElSufijoYLoLimita)
{
    const CasoValor& k = GetParam();
    std::optional<double> recibido;
    int llamadas = 0;
    // Starts from 99.6 so that the shown number and the real one differ: the label rounds to "100
    // %" while the component still holds 99.6. Limits are 0 and 200.
    auto* valor = new ValorEditable(99.6, u" %"_s, 0, 200, [&](double v) { recibido = v, ++llamadas; });
    Ventana v(valor);
    EXPECT_EQ(valor->textoVisto(), u"100 %"_s);
    QTest::mouseClick(valor, Qt::LeftButton);
    // The editor exists for typing once the click has opened it, so the test stops here if it did
    // not open.
    ASSERT_TRUE(valor->editando());
    EXPECT_EQ(valor->linea()->text(), u"100"_s);
    // The number opens selected and without its suffix, so what is typed next replaces it instead
    // of being added to "100".
    EXPECT_EQ(valor->linea()->selectedText(), u"100"_s);
    QTest::keyClicks(valor->linea(), QString::fromUtf16(k.escrito));
    QTest::keyClick(valor->linea(), Qt::Key_Return);
    EXPECT_FALSE(valor->editando());
    EXPECT_EQ(recibido, k.comunicado);
    EXPECT_EQ(llamadas, k.comunicado ? 1 : 0);
}

// The suffix is optional and its space does not matter: "150%" and "150,0 %" both give 150. Limits
// apply after reading, 500 becoming 200 and -20 becoming 0. Typing 99.6 communicates nothing
// because it is compared with the real value, not with the 100 on screen.
INSTANTIATE_TEST_SUITE_P(Casos, ConfirmacionValorEditable,
                         testing::Values(CasoValor{"entero", u"150", 150.0},
                                         CasoValor{"con_sufijo", u"150%", 150.0},
                                         CasoValor{"coma_y_sufijo", u"150,0 %", 150.0},
                                         CasoValor{"sobre_el_maximo", u"500", 200.0},
                                         CasoValor{"bajo_el_minimo", u"-20", 0.0},
                                         CasoValor{"decimales_sin_redondear", u"12.25", 12.25},
                                         CasoValor{"ilegible", u"%", std::nullopt},
                                         CasoValor{"el_mismo_numero", u"99.6", std::nullopt}),
                         NombreCaso());

TEST(ValorEditable, EscapeVuelveSinComunicarNiAlPerderLuegoElFoco)
{
    int llamadas = 0;
    auto* valor = new ValorEditable(10, QString(), 0, 100, [&](double) { ++llamadas; });
    Ventana v(valor);
    QTest::mouseClick(valor, Qt::LeftButton);
    QTest::keyClicks(valor->linea(), u"55"_s);
    QTest::keyClick(valor->linea(), Qt::Key_Escape);
    // Escape has already closed the editor, and the focus loss that follows must not confirm the
    // 55 that was typed.
    v.quitarFoco();
    EXPECT_FALSE(valor->editando());
    EXPECT_EQ(llamadas, 0);
    EXPECT_EQ(valor->textoVisto(), u"10"_s);
}

TEST(ValorEditable, PerderElFocoConfirma)
{
    std::optional<double> recibido;
    auto* valor = new ValorEditable(10, QString(), 0, 100, [&](double x) { recibido = x; });
    Ventana v(valor);
    QTest::mouseClick(valor, Qt::LeftButton);
    QTest::keyClicks(valor->linea(), u"55"_s);
    // No Intro here: leaving the field is what confirms, so the 55 has to arrive from the focus
    // change.
    v.quitarFoco();
    EXPECT_EQ(recibido, 55.0);
}

// ─── Campo de texto ────────────────────────────────────────────────────────────────────────────

TEST(CampoTexto, EnVivoComunicaCadaTeclaTambienElTextoVacio)
{
    QStringList recibidos;
    // The last two arguments are multiline (no) and live (yes). Live means the callback runs on
    // every text change, without waiting for a confirmation.
    auto* campo = new CampoTexto(
        u"Nombre"_s, u"ab"_s, [&](const QString& t) { recibidos.append(t); }, false, true);
    Ventana v(campo);
    campo->linea()->setFocus();
    campo->linea()->end(false);
    QTest::keyClicks(campo->linea(), u"c"_s);
    QTest::keyClick(campo->linea(), Qt::Key_Backspace);
    QTest::keyClick(campo->linea(), Qt::Key_Backspace);
    QTest::keyClick(campo->linea(), Qt::Key_Backspace);
    v.quitarFoco();
    // One entry per key: "abc" after the c, then the three deletions down to the empty text. The
    // focus loss adds none, since its text was already communicated.
    EXPECT_EQ(recibidos, (QStringList{u"abc"_s, u"ab"_s, u"a"_s, u""_s}));
}

TEST(CampoTexto, AlConfirmarIntroComunicaAunqueNoCambieYElFocoSoloSiCambia)
{
    QStringList recibidos;
    auto* campo = new CampoTexto(u"Nombre"_s, u"Bomba"_s, [&](const QString& t) { recibidos.append(t); });
    Ventana v(campo);
    campo->linea()->setFocus();
    v.quitarFoco();
    // The field was entered and left without typing, so leaving it must stay silent.
    EXPECT_TRUE(recibidos.isEmpty());
    campo->linea()->setFocus();
    QTest::keyClick(campo->linea(), Qt::Key_Return);
    // Intro is an explicit confirmation and is communicated with the text unchanged; the later
    // focus loss counts because " 2" was added in between.
    EXPECT_EQ(recibidos, QStringList{u"Bomba"_s});
    campo->linea()->end(false);
    QTest::keyClicks(campo->linea(), u" 2"_s);
    v.quitarFoco();
    EXPECT_EQ(recibidos, (QStringList{u"Bomba"_s, u"Bomba 2"_s}));
}

TEST(CampoTexto, ConElFocoElTextoDelQueLlamaNoPisaLoEscrito)
{
    auto* campo = new CampoTexto(u"Nombre"_s, u"uno"_s, {}, false, true);
    Ventana v(campo);
    campo->linea()->setFocus();
    campo->linea()->end(false);
    // A space at the end is the delicate case: the caller trims it and returns "uno". If that text
    // replaced the field, a second word could never be started, because its space would vanish at
    // once.
    QTest::keyClicks(campo->linea(), u" "_s);
    campo->fijar(u"uno"_s, {}); // el texto recortado que vuelve del controlador
    EXPECT_EQ(campo->linea()->text(), u"uno "_s);
    // The cursor stays behind the space, at position 4, so typing can go on where it was.
    EXPECT_EQ(campo->linea()->cursorPosition(), 4);
    v.quitarFoco();
    campo->fijar(u"dos"_s, {});
    EXPECT_EQ(campo->linea()->text(), u"dos"_s);
}

TEST(CampoTexto, MultilineaIntroPartiendoLaLinea)
{
    QStringList recibidos;
    auto* campo = new CampoTexto(
        u"Texto"_s, u"a"_s, [&](const QString& t) { recibidos.append(t); }, true, true);
    Ventana v(campo);
    campo->multilinea()->setFocus();
    // The new line has to go after the "a", so the cursor is taken to the end first.
    campo->multilinea()->moveCursor(QTextCursor::End);
    QTest::keyClick(campo->multilinea(), Qt::Key_Return);
    QTest::keyClicks(campo->multilinea(), u"b"_s);
    ASSERT_FALSE(recibidos.isEmpty());
    // Intro inserts a line break instead of confirming, and the live text carries it as "\n".
    EXPECT_EQ(recibidos.last(), u"a\nb"_s);
}

// ─── Deslizador ────────────────────────────────────────────────────────────────────────────────

TEST(Deslizador, UnArrastreEmpiezaUnGestoYComunicaLosValoresSinRedondear)
{
    int gestos = 0;
    QList<double> valores;
    auto* d = new Deslizador(
        u"Esquinas"_s, 0, 0, 200, [&](double v) { valores.append(v); }, [&] { ++gestos; });
    Ventana v(d);
    BarraDeslizador* barra = d->barra();
    const int y = barra->height() / 2;
    // 14 pixels from the left is where the thumb sits at the minimum, so the press alone already
    // communicates a 0.
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(14, y));
    QTest::mouseMove(barra, QPoint(barra->width() / 3, y));
    QTest::mouseMove(barra, QPoint(barra->width() / 2, y));
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(barra->width() / 2, y));
    EXPECT_EQ(gestos, 1);
    // The press and the two moves make three values. The release happens where the last move ended
    // and adds none.
    ASSERT_EQ(valores.size(), 3);
    EXPECT_DOUBLE_EQ(valores[0], 0.0);
    // Compared with the bar's own conversion from pixel to value, without rounding, so the test
    // does not depend on the exact width of the bar.
    EXPECT_DOUBLE_EQ(valores[2], barra->valorEn(barra->width() / 2));
    EXPECT_GT(valores[2], valores[1]);
}

TEST(Deslizador, UnValorEscritoEsUnGestoConElValorLimitado)
{
    int gestos = 0;
    QList<double> valores;
    auto* d = new Deslizador(
        u"Sombra"_s, 5, 0, 30, [&](double v) { valores.append(v); }, [&] { ++gestos; });
    Ventana v(d);
    QTest::mouseClick(d->valor(), Qt::LeftButton);
    QTest::keyClicks(d->valor()->linea(), u"45"_s);
    QTest::keyClick(d->valor()->linea(), Qt::Key_Return);
    // A typed number also announces a gesture, just as a drag does, and the 45 reaches the caller
    // as 30, the maximum.
    EXPECT_EQ(gestos, 1);
    EXPECT_EQ(valores, QList<double>{30.0});
}

TEST(Deslizador, FueraDeRangoElPulgarEnElExtremoYElNumeroVerdadero)
{
    auto* d = new Deslizador(u"Rotación"_s, 250, -180, 180, {}, {}, u"º"_s);
    Ventana v(d);
    // The thumb is held inside the track, 14 pixels from the edge, while the text keeps the real
    // number: 250 over a maximum of 180 still reads "250º". The second half checks the other end,
    // where -400.4 reads "-400º".
    EXPECT_DOUBLE_EQ(d->barra()->xPulgar(), d->barra()->width() - 14.0);
    EXPECT_EQ(d->valor()->textoVisto(), u"250º"_s);
    d->fijar(-400.4, -180, 180, {}, {}, u"º"_s);
    EXPECT_DOUBLE_EQ(d->barra()->xPulgar(), 14.0);
    EXPECT_EQ(d->valor()->textoVisto(), u"-400º"_s);
}

// ─── Segmentado, alternar, interruptor ─────────────────────────────────────────────────────────

TEST(Segmentado, SinOpcionQueCoincidaNoResaltaNadaYUnToqueComunicaAunqueYaEsteElegida)
{
    QList<QVariant> recibidos;
    const QList<Segmentado::Opcion> opciones{{1, u"Uno"_s}, {2, u"Dos"_s}, {3, u"Tres"_s}};
    auto* s = new Segmentado(7, opciones, [&](const QVariant& v) { recibidos.append(v); });
    Ventana v(s);
    // The value 7 is in no option, which gives index -1. The thumb position then rests at 0 and
    // must not be taken as a sign that the first option is chosen.
    EXPECT_EQ(s->elegida(), -1);
    EXPECT_DOUBLE_EQ(s->posicionPulgar(), 0.0);
    // `rectOpcion` takes the index, so 2 is the third option, whose value is 3. That value, not
    // the index, is what the callback receives.
    QTest::mouseClick(s, Qt::LeftButton, {}, s->rectOpcion(2).center().toPoint());
    s->fijar(3, opciones, [&](const QVariant& x) { recibidos.append(x); });
    EXPECT_EQ(s->elegida(), 2);
    QTest::mouseClick(s, Qt::LeftButton, {}, s->rectOpcion(2).center().toPoint());
    EXPECT_EQ(recibidos, (QList<QVariant>{3, 3}));
}

TEST(Interruptor, ComunicaElValorContrarioYSinFuncionEstaDesactivado)
{
    QList<bool> recibidos;
    auto* i = new Interruptor(u"Negrita"_s, false, [&](bool b) { recibidos.append(b); });
    Ventana v(i);
    QTest::mouseClick(i->boton(), Qt::LeftButton);
    EXPECT_EQ(recibidos, QList<bool>{true});
    // El valor lo da el que llama: sin reconstruir, otro toque vuelve a pedir encenderlo.
    QTest::mouseClick(i->boton(), Qt::LeftButton);
    EXPECT_EQ(recibidos, (QList<bool>{true, true}));
    // An empty function means nobody listens, and the button is disabled instead of accepting
    // clicks with no effect.
    i->fijar(u"Negrita"_s, true, {});
    EXPECT_FALSE(i->boton()->isEnabled());
}

// En el ancho del panel una etiqueta larga pasa a una segunda línea entera, sin meterse bajo el interruptor;
// una corta sigue en una.
TEST(Interruptor, UnaEtiquetaLargaPasaALaLineaSiguienteSinMeterseBajoElBoton)
{
    const int ancho = 240;
    // 0 means not measured yet. The first label of the list has to be the short one, since its
    // height is the reference the long ones are compared with.
    int altoCorta = 0;
    const QString etiquetas[] = {u"Negrita"_s, u"Botón «Comprobar» (prueba hasta el equipo)"_s,
                                 u"Enseñar «Todo correcto» si no salta nada"_s,
                                 u"Avisos (calor, helada, humedad, viento, lluvia)"_s};
    for (const QString& texto : etiquetas) {
        QWidget raiz;
        auto* i = new Interruptor(
            texto, true, [](bool) {}, &raiz);
        // The height is asked for at the panel width because a wrapped label needs more room the
        // narrower it is; without that dependency the usual size hint is enough.
        const int alto = i->hasHeightForWidth() ? i->heightForWidth(ancho) : i->sizeHint().height();
        i->setGeometry(0, 0, ancho, alto);
        UtilWidgets::mostrar(&raiz, QSize(ancho, alto + 20));
        auto* etiqueta = i->findChild<QLabel*>();
        ASSERT_TRUE(etiqueta);
        EXPECT_LT(etiqueta->geometry().right(), i->boton()->geometry().left()) << texto.toStdString();
        // The rectangle is 10000 high so that the width is the one limit: the result is the space
        // the wrapped text really needs in this label.
        const QRect necesario = etiqueta->fontMetrics().boundingRect(QRect(0, 0, etiqueta->width(), 10000),
                                                                     Qt::TextWordWrap, texto);
        // Wrapping breaks between words, so a single word wider than the label would show up here
        // and not in the height.
        EXPECT_LE(necesario.width(), etiqueta->width()) << texto.toStdString();
        EXPECT_LE(necesario.height(), etiqueta->height()) << texto.toStdString() << ": la etiqueta se corta";
        EXPECT_LE(etiqueta->geometry().bottom(), i->height()) << texto.toStdString();
        if (altoCorta == 0)
            altoCorta = alto;
        else
            EXPECT_GT(alto, altoCorta) << texto.toStdString() << ": en dos líneas es más alto";
    }
}

TEST(Accion, ElIconoEnElAcentoSoloActivaODePeligro)
{
    // The last two arguments are active and danger, both false by default. Either of them gives
    // the icon the same accent colour, and the action with neither keeps the grey.
    Accion normal(IconosPanel::duplicar, u"Duplicar"_s, {});
    Accion activa(IconosPanel::candado, u"Desbloquear"_s, {}, true);
    Accion peligro(IconosPanel::eliminar, u"Eliminar"_s, {}, false, true);
    EXPECT_EQ(normal.colorIcono().rgba(), 0xFF666666u);
    EXPECT_EQ(activa.colorIcono().rgba(), 0xFFBE2918u);
    EXPECT_EQ(peligro.colorIcono().rgba(), 0xFFBE2918u);
}

// ─── Campo de prueba ───────────────────────────────────────────────────────────────────────────

TEST(CampoPrueba, CadaCambioComunicaElNumeroONingunoYElBotonLoVacia)
{
    QList<std::optional<double>> recibidos;
    auto* campo =
        new CampoPrueba(u"Probar con valor"_s, 21.5, [&](std::optional<double> v) { recibidos.append(v); });
    Ventana v(campo);
    EXPECT_EQ(campo->linea()->text(), u"21.5"_s);
    EXPECT_TRUE(campo->accionCerrar()->isVisible());
    // Clearing by code is reported like typing, which accounts for the first empty entry in the
    // expected list.
    campo->linea()->clear();
    EXPECT_FALSE(campo->accionCerrar()->isVisible());
    campo->linea()->setFocus();
    QTest::keyClicks(campo->linea(), u"-"_s);
    QTest::keyClicks(campo->linea(), u"3,5"_s);
    QTest::keyClicks(campo->linea(), u"x"_s); // no entra
    EXPECT_EQ(campo->linea()->text(), u"-3,5"_s);
    campo->accionCerrar()->trigger();
    EXPECT_TRUE(campo->linea()->text().isEmpty());
    EXPECT_FALSE(campo->accionCerrar()->isVisible());
    // In order: the clear, "-" (not a number yet), "-3", "-3," (still -3), "-3,5" and the close
    // button. The x leaves no entry because the text did not change, and neither does the initial
    // 21.5.
    const QList<std::optional<double>> esperados{std::nullopt, std::nullopt, -3.0, -3.0, -3.5, std::nullopt};
    EXPECT_EQ(recibidos, esperados);
}

TEST(CampoPrueba, LaLineaDeResultadoApareceYSeVa)
{
    auto* campo = new CampoPrueba(u"Probar con valor"_s, std::nullopt, {}, std::nullopt);
    Ventana v(campo);
    // The result line exists from the start inside a container of height 0, so it takes no room
    // until there is something to say.
    EXPECT_EQ(campo->lineaResultado()->parentWidget()->maximumHeight(), 0);
    campo->fijar({}, u"Se cumple la regla 2"_s);
    EXPECT_EQ(campo->lineaResultado()->text(), u"→ Se cumple la regla 2"_s);
    // The text changes at once but the height does so over time; the wait lets the event loop run
    // until the container has opened. Closing needs the same wait before its height is back to 0.
    QTest::qWait(260);
    EXPECT_GT(campo->lineaResultado()->parentWidget()->height(), 0);
    campo->fijar({}, std::nullopt);
    QTest::qWait(260);
    EXPECT_EQ(campo->lineaResultado()->parentWidget()->height(), 0);
}

TEST(CampoPrueba, ReglasDeLectura)
{
    // Spaces around the number are ignored and the comma counts as a decimal point. An incomplete
    // or malformed text gives no number, which is different from giving 0.
    EXPECT_EQ(leerCampoPrueba(u" 4,5 "_s), 4.5);
    EXPECT_EQ(leerCampoPrueba(u"-"_s), std::nullopt);
    EXPECT_EQ(leerCampoPrueba(u""_s), std::nullopt);
    EXPECT_EQ(leerCampoPrueba(u"1.2.3"_s), std::nullopt);
    EXPECT_EQ(leerCampoPrueba(u"-12"_s), -12.0);
}

} // namespace CamposPropiedadesTestInterno
