// El editor de la visibilidad de datos, sin pantalla y con el reloj del proyecto simulado: lo que avisa cada
// interruptor, chip y atajo, el último chip de severidad que no se puede quitar (con su aviso), el tecleo de
// días que se avisa una vez por pausa (y nunca si llega antes un atajo o el editor se va), los textos de cada
// fila, el campo que sigue al límite que le dan desde fuera, y la letra del proyecto en todos sus textos.

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Dravium/RangoGrafica.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/Usuarios/VisibilidadDatosConfig.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Transicion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using S = SeveridadAlarma;
using Severidades = VisibilidadDatosConfig::Severidades;

namespace {
const QString avisoDiasCero = u"El histórico debe ser de al menos 1 día. Se mantiene el límite anterior."_s;
}

namespace VisibilidadDatosConfigTest {

class EditorVisibilidad : public ::testing::Test
{
protected:
    EditorVisibilidad()
    {
        navegador = std::make_unique<Navegador>();
        pagina = new QWidget;
        navegador->empujar(pagina, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), QSize(800, 900));
    }
    ~EditorVisibilidad() override
    {
        editor.reset();
        navegador.reset();
    }

    void crear(Severidades s, std::optional<int> dias, std::optional<int> minutos)
    {
        editor = std::make_unique<VisibilidadDatosConfig>(
            s, dias, minutos, [this](Severidades v) { severidades.push_back(v); },
            [this](std::optional<int> v) { diasAvisados.push_back(v); },
            [this](std::optional<int> v) { minutosAvisados.push_back(v); }, pagina);
        editor->setGeometry(0, 0, 700, 800);
        editor->show();
        UtilWidgets::procesar();
    }
    QAbstractButton* interruptor(const QString& fila) const
    {
        return editor->findChild<QAbstractButton*>(u"interruptor_"_s + fila);
    }
    QAbstractButton* chip(const QString& fila, const QString& texto) const
    {
        for (auto* b : editor->findChild<QWidget*>(u"limite_"_s + fila)->findChildren<QAbstractButton*>())
            if (b->text() == texto)
                return b;
        return nullptr;
    }
    QString subtitulo(const QString& fila) const
    {
        return editor->findChild<QLabel*>(u"subtitulo_"_s + fila)->text();
    }
    bool detallesVisibles(const QString& fila) const
    {
        return editor->findChild<QWidget*>(u"detalles_"_s + fila)->isVisibleTo(editor.get());
    }
    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : navegador->overlay()->entradas())
            if (w->objectName() == QLatin1String(SnackBarUtils::nombreTarjeta))
                for (QLabel* l : w->findChildren<QLabel*>())
                    if (l->text().size() > 1)
                        textos << l->text();
        return textos;
    }
    void teclearDias(const QString& texto)
    {
        editor->campoDias()->setFocus();
        UtilWidgets::teclear(editor->campoDias(), texto);
    }

    RelojFalso reloj;
    std::unique_ptr<Navegador> navegador;
    QWidget* pagina = nullptr;
    std::unique_ptr<VisibilidadDatosConfig> editor;
    std::vector<Severidades> severidades;
    std::vector<std::optional<int>> diasAvisados;
    std::vector<std::optional<int>> minutosAvisados;
};

// Con las tres restricciones puestas, todos sus textos (filas, subtítulos, chips, campo) llevan la letra del
// proyecto.
TEST_F(EditorVisibilidad, TodoConLaLetraDelProyecto)
{
    crear(Severidades(QSet<S>{S::critica}), 7, 30);
    const QStringList otras = UtilWidgets::conOtraLetra(editor.get(), Tokens::fuente(13));
    EXPECT_TRUE(otras.isEmpty()) << otras.join(u"\n"_s).toStdString();
}

// Sin restricciones: los tres interruptores apagados, sin detalles, con sus textos de "sin límite".
TEST_F(EditorVisibilidad, SinRestriccionesNoHayDetalles)
{
    crear(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(subtitulo(u"severidades"_s), u"Ve alarmas de cualquier severidad"_s);
    EXPECT_EQ(subtitulo(u"dias"_s), u"Puede consultar todo el histórico"_s);
    EXPECT_EQ(subtitulo(u"minutos"_s), u"Puede elegir cualquier rango"_s);
    for (const QString f : {u"severidades"_s, u"dias"_s, u"minutos"_s}) {
        EXPECT_FALSE(detallesVisibles(f)) << f.toStdString();
        EXPECT_EQ(interruptor(f)->accessibleName(), u"desactivado"_s) << f.toStdString();
    }
}

// Cada toque avisa a su manejador y a ningún otro, con el valor que guarda la política.
TEST_F(EditorVisibilidad, CadaToqueAvisaElValorDeLaPolitica)
{
    struct Caso
    {
        const char* nombre;
        Severidades s;
        std::optional<int> dias, minutos;
        QString fila;
        QString chip; // vacío: el interruptor
        std::optional<Severidades> severidadesAvisadas;
        std::optional<std::optional<int>> dias_, minutos_;
        QString campoDias; // lo que lee el campo después
    };
    const QSet<S> par{S::critica, S::alta};
    const std::vector<Caso> casos = {
        {"severidad_on", {}, {}, {}, u"severidades"_s, {}, Severidades(par), {}, {}, {}},
        {"severidad_off", QSet<S>{S::media}, {}, {}, u"severidades"_s, {}, Severidades(), {}, {}, {}},
        {"anade_media",
         QSet<S>{S::alta},
         {},
         {},
         u"severidades"_s,
         u"Media"_s,
         Severidades(QSet<S>{S::alta, S::media}),
         {},
         {},
         {}},
        {"quita_alta",
         par,
         {},
         {},
         u"severidades"_s,
         u"Alta"_s,
         Severidades(QSet<S>{S::critica}),
         {},
         {},
         {}},
        {"dias_on", {}, {}, {}, u"dias"_s, {}, {}, std::optional<int>(7), {}, u"7"_s},
        {"dias_off", {}, 30, {}, u"dias"_s, {}, {}, std::optional<int>(), {}, QString()},
        {"preset_3", {}, 30, {}, u"dias"_s, u"3 días"_s, {}, std::optional<int>(3), {}, u"3"_s},
        {"preset_1", {}, 30, {}, u"dias"_s, u"1 día"_s, {}, std::optional<int>(1), {}, u"1"_s},
        {"graficas_on", {}, {}, {}, u"minutos"_s, {}, {}, {}, std::optional<int>(180), {}},
        {"graficas_off", {}, {}, 1440, u"minutos"_s, {}, {}, {}, std::optional<int>(), {}},
        {"rango_semana",
         {},
         {},
         180,
         u"minutos"_s,
         RangoGrafica(RangoGrafica::unaSemana).etiqueta(),
         {},
         {},
         std::optional<int>(7 * 24 * 60),
         {}},
        // Ya elegido, vuelve a avisar.
        {"rango_3h_otra_vez",
         {},
         {},
         180,
         u"minutos"_s,
         RangoGrafica(RangoGrafica::tresHoras).etiqueta(),
         {},
         {},
         std::optional<int>(180),
         {}},
    };
    for (const Caso& c : casos) {
        severidades.clear();
        diasAvisados.clear();
        minutosAvisados.clear();
        crear(c.s, c.dias, c.minutos);
        QAbstractButton* b = c.chip.isEmpty() ? interruptor(c.fila) : chip(c.fila, c.chip);
        ASSERT_TRUE(b) << c.nombre;
        UtilWidgets::clic(b);
        EXPECT_EQ(severidades.size(), c.severidadesAvisadas ? 1U : 0U) << c.nombre;
        if (c.severidadesAvisadas && !severidades.empty())
            EXPECT_EQ(severidades[0], *c.severidadesAvisadas) << c.nombre;
        EXPECT_EQ(diasAvisados.size(), c.dias_ ? 1U : 0U) << c.nombre;
        if (c.dias_ && !diasAvisados.empty())
            EXPECT_EQ(diasAvisados[0], *c.dias_) << c.nombre;
        EXPECT_EQ(minutosAvisados.size(), c.minutos_ ? 1U : 0U) << c.nombre;
        if (c.minutos_ && !minutosAvisados.empty())
            EXPECT_EQ(minutosAvisados[0], *c.minutos_) << c.nombre;
        if (c.fila == u"dias"_s)
            EXPECT_EQ(editor->campoDias()->text(), c.campoDias) << c.nombre;
    }
}

// La última severidad no se quita: sale el aviso y no se avisa nada; con el filtro apagado, los chips no
// se ven ni cambian nada.
TEST_F(EditorVisibilidad, LaUltimaSeveridadNoSeQuita)
{
    crear(QSet<S>{S::alta}, std::nullopt, std::nullopt);
    EXPECT_EQ(subtitulo(u"severidades"_s), u"Solo verá: Alta"_s);
    UtilWidgets::clic(chip(u"severidades"_s, u"Alta"_s));
    EXPECT_TRUE(severidades.empty());
    UtilWidgets::procesar();
    EXPECT_EQ(mensajes(),
              QStringList{u"Debe quedar al menos una severidad. Desactiva el filtro para que las vea "
                          u"todas."_s});
    UtilWidgets::clic(chip(u"severidades"_s, u"Media"_s));
    ASSERT_EQ(severidades.size(), 1U);
    EXPECT_EQ(severidades[0], Severidades(QSet<S>{S::alta, S::media}));
}

// Teclear 1 y 5 seguidos avisa 15 una sola vez tras la pausa; 0 o nada no avisan; un atajo durante la espera
// gana y lo tecleado no llega nunca.
TEST_F(EditorVisibilidad, LoTecleadoSeAvisaUnaVezPorPausa)
{
    crear(std::nullopt, 7, std::nullopt);
    editor->campoDias()->selectAll();
    teclearDias(u"1"_s);
    reloj.avanzar(300ms);
    teclearDias(u"5"_s);
    reloj.avanzar(599ms);
    EXPECT_TRUE(diasAvisados.empty());
    reloj.avanzar(1ms);
    ASSERT_EQ(diasAvisados, (std::vector<std::optional<int>>{15}));
    reloj.avanzar(2s);
    EXPECT_EQ(diasAvisados.size(), 1U);

    diasAvisados.clear();
    editor->campoDias()->selectAll();
    teclearDias(u"0"_s);
    reloj.avanzar(1s);
    EXPECT_TRUE(diasAvisados.empty()) << "0 no es un límite";
    EXPECT_EQ(editor->campoDias()->text(), u"0"_s) << "el campo conserva lo tecleado";
    EXPECT_EQ(mensajes(), QStringList{avisoDiasCero}) << "el 0 rechazado se dice, una vez";
    UtilWidgets::tecla(editor->campoDias(), Qt::Key_Backspace);
    reloj.avanzar(1s);
    EXPECT_TRUE(diasAvisados.empty()) << "vacío no es un límite";
    EXPECT_EQ(mensajes(), QStringList{avisoDiasCero}) << "borrar el campo no avisa";
    teclearDias(u"00"_s);
    reloj.avanzar(599ms);
    EXPECT_EQ(mensajes().size(), 1) << "el aviso espera a la pausa, como el límite";
    reloj.avanzar(1ms);
    EXPECT_TRUE(diasAvisados.empty()) << "00 tampoco es un límite";
    EXPECT_EQ(mensajes().size(), 2);
    editor->campoDias()->selectAll();
    UtilWidgets::tecla(editor->campoDias(), Qt::Key_Backspace);
    teclearDias(u"a-9"_s);
    EXPECT_EQ(editor->campoDias()->text(), u"9"_s) << "solo cifras";

    diasAvisados.clear();
    UtilWidgets::clic(chip(u"dias"_s, u"3 días"_s));
    reloj.avanzar(2s);
    EXPECT_EQ(diasAvisados, (std::vector<std::optional<int>>{3}));
}

// Al irse el editor con un valor tecleado pendiente, no se avisa.
TEST_F(EditorVisibilidad, AlIrseCancelaLoPendiente)
{
    crear(std::nullopt, 7, std::nullopt);
    editor->campoDias()->selectAll();
    teclearDias(u"12"_s);
    EXPECT_TRUE(editor->diasPendientes());
    editor.reset();
    reloj.avanzar(2s);
    EXPECT_TRUE(diasAvisados.empty());
}

// Quien lo incrusta le da valores nuevos: el campo pasa al límite nuevo salvo que ya lo diga, y los textos y
// chips elegidos siguen a lo que le dan.
TEST_F(EditorVisibilidad, ActualizarSigueAlLimiteDeFuera)
{
    crear(std::nullopt, 7, 90);
    EXPECT_EQ(subtitulo(u"minutos"_s), u"Solo hasta: 90 min"_s);
    for (const RangoGrafica r : RangoGrafica::valores())
        EXPECT_FALSE(static_cast<bool>(chip(u"minutos"_s, r.etiqueta())->property("seleccionado").toBool()));
    editor->campoDias()->selectAll();
    teclearDias(u"015"_s);
    reloj.avanzar(VisibilidadDatosConfig::esperaDias);
    ASSERT_EQ(diasAvisados, (std::vector<std::optional<int>>{15}));
    editor->actualizar(std::nullopt, 15, 90);
    EXPECT_EQ(editor->campoDias()->text(), u"015"_s) << "ya dice 15 a su manera: no se toca";
    editor->actualizar(std::nullopt, 30, 90);
    EXPECT_EQ(editor->campoDias()->text(), u"30"_s);
    editor->actualizar(std::nullopt, 1, 90);
    EXPECT_EQ(subtitulo(u"dias"_s), u"Solo verá alarmas de los últimos 1 día"_s);
    editor->actualizar(std::nullopt, 2, 90);
    EXPECT_EQ(subtitulo(u"dias"_s), u"Solo verá alarmas de los últimos 2 días"_s);
    editor->actualizar(std::nullopt, std::nullopt, 90);
    EXPECT_EQ(editor->campoDias()->text(), QString());
    EXPECT_FALSE(detallesVisibles(u"dias"_s));
    editor->actualizar(QSet<S>{S::baja, S::critica, S::ninguna}, std::nullopt, 1440);
    EXPECT_EQ(subtitulo(u"severidades"_s), u"Solo verá: Crítica, Baja, Sin severidad"_s);
    EXPECT_EQ(subtitulo(u"minutos"_s), u"Solo hasta: 1 día"_s);
}

TEST(VisibilidadDatos, TextosDeLasFilas)
{
    EXPECT_EQ(
        VisibilidadDatosConfig::resumenSeveridades({S::ninguna, S::media, S::critica, S::alta, S::baja}),
        u"Crítica, Alta, Media, Baja, Sin severidad"_s);
    EXPECT_EQ(VisibilidadDatosConfig::etiquetaDeMinutos(180),
              RangoGrafica(RangoGrafica::tresHoras).etiqueta());
    EXPECT_EQ(VisibilidadDatosConfig::etiquetaDeMinutos(90 * 24 * 60),
              RangoGrafica(RangoGrafica::tresMeses).etiqueta());
    EXPECT_EQ(VisibilidadDatosConfig::etiquetaDeMinutos(61), u"61 min"_s);
    EXPECT_EQ(VisibilidadDatosConfig::textoPreset(1), u"1 día"_s);
    EXPECT_EQ(VisibilidadDatosConfig::textoPreset(30), u"30 días"_s);
}

} // namespace VisibilidadDatosConfigTest
