// El selector de iconos sobre un navegador de prueba, abierto con `elegirIcono` como lo abren las
// secciones del editor, contra el catálogo de verdad: la búsqueda (acentos, palabras contra un id con
// guiones bajos, un estado, un grupo), la barra y las fichas, el teclado de la tabla, los recientes, los
// iconos ocultos, las maneras de cerrar, las columnas, un registro que avisa con el selector abierto y, en
// el reloj falso, la entrada de las tarjetas, la vista de estados del pie y que en reposo solo la tarjeta
// resaltada se repinta.

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Escena/IconoAsignadoWidget.h"
#include "Diagrama/Iconos/CapaIcono.h"
#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Iconos/JsonIcono.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Editor/Iconos/SelectorIconos.h"
#include "Editor/Iconos/TarjetasIconos.h"
#include "Editor/Insertar/SeccionesInsertar.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>

#include <QCoroTask>

#include <memory>
#include <set>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace UtilWidgets;

namespace SelectorIconosTest {

using namespace SelectorIconos;

struct Respuesta
{
    bool terminada = false;
    std::optional<QString> id;
};

QCoro::Task<> abrir(QWidget* contexto, std::optional<QString> actual, std::shared_ptr<Respuesta> r)
{
    r->id = co_await elegirIcono(contexto, std::move(actual));
    r->terminada = true;
}

// Teclea un texto con acentos (QTest::keyClicks solo sabe ASCII): cada letra es una pulsación con su texto.
void escribir(QWidget* campo, const QString& texto)
{
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QApplication::processEvents();
}

QStringList ids(const QList<PunteroIcono>& iconos)
{
    QStringList lista;
    for (const PunteroIcono& d : iconos)
        lista.append(d->id());
    return lista;
}

// Un icono del backend de un estado, en un grupo suyo.
QString iconoBackend(const QString& id, const QString& nombre, const QString& grupo, QStringList estados)
{
    auto circulo = std::make_shared<FormaIcono>();
    circulo->forma = Forma::circulo(50, 50, 40);
    circulo->relleno = 0xFF1E88E5;
    QList<VarianteIcono> variantes;
    for (const QString& e : estados)
        variantes.append(
            VarianteIcono{e.toLower(), e, {circulo}, std::nullopt, std::nullopt, std::nullopt, false});
    const DefinicionIcono d(id, nombre, variantes, grupo);
    return QString::fromStdString(iconoAJson(d).dump());
}

class ElegirIcono : public testing::Test
{
protected:
    void SetUp() override
    {
        olvidarRecientes();
        navegador.empujar(pagina);
        mostrar(&navegador, QSize(1280, 800));
        QApplication::setActiveWindow(&navegador);
    }
    void TearDown() override
    {
        if (navegador.rutaSuperior() && navegador.rutaSuperior()->esModal()) {
            navegador.sacar();
            terminarSalida();
        }
        olvidarRecientes();
    }

    // El tiempo pasa en fotogramas de 16 ms, como con el reloj real.
    void pasar(std::chrono::milliseconds ms)
    {
        for (; ms > 0ms; ms -= std::min(ms, 16ms))
            reloj.saltar(std::min(ms, 16ms));
    }
    PanelSelectorIconos* abrirCon(std::optional<QString> actual = std::nullopt)
    {
        respuesta = std::make_shared<Respuesta>();
        tarea = std::make_unique<QCoro::Task<>>(abrir(pagina, std::move(actual), respuesta));
        pasar(320ms);
        marco = navegador.findChild<MarcoSelectorIconos*>();
        return marco ? marco->panel() : nullptr;
    }
    void terminarSalida()
    {
        pasar(320ms);
        procesar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Elige así un icono por su id: buscarlo e Intro (la búsqueda por id da él primero).
    void elegir(const QString& id)
    {
        PanelSelectorIconos* p = abrirCon();
        ASSERT_NE(p, nullptr);
        const int i = static_cast<int>(ids(p->visibles()).indexOf(id));
        ASSERT_GE(i, 0) << id.toStdString();
        // A la tarjeta con el teclado: flechas desde la primera.
        for (int k = 0; k < i; ++k)
            tecla(p->busqueda(), Qt::Key_Right);
        ASSERT_EQ(p->resaltado(), i);
        tecla(p->busqueda(), Qt::Key_Return);
        terminarSalida();
        ASSERT_TRUE(respuesta->terminada);
        ASSERT_EQ(respuesta->id, id);
    }
    static const TarjetaIcono& tarjeta(PanelSelectorIconos* p, int i)
    {
        return *p->cuadricula()->tarjetas()[static_cast<std::size_t>(i)];
    }

    RelojFalso reloj;
    Navegador navegador;
    QWidget* pagina = new QWidget;
    std::shared_ptr<Respuesta> respuesta;
    std::unique_ptr<QCoro::Task<>> tarea;
    QPointer<MarcoSelectorIconos> marco;
};

TEST(VarianteMuestra, LaPrimeraActivaOLaPrimera)
{
    const auto v = [](const QString& id, bool activa) {
        return VarianteIcono{id, id, {}, std::nullopt, std::nullopt, std::nullopt, activa};
    };
    const DefinicionIcono segunda(u"x"_s, u"x"_s, {v(u"a"_s, false), v(u"b"_s, true), v(u"c"_s, true)});
    EXPECT_EQ(varianteMuestra(segunda).id, u"b"_s);
    const DefinicionIcono ninguna(u"y"_s, u"y"_s, {v(u"a"_s, false), v(u"b"_s, false)});
    EXPECT_EQ(varianteMuestra(ninguna).id, u"a"_s);
    EXPECT_EQ(PiezasSelectorIconos::textoEstados(1), u"1 estado"_s);
    EXPECT_EQ(PiezasSelectorIconos::textoEstados(3), u"3 estados"_s);
    VarianteIcono conValor = v(u"on"_s, true);
    conValor.nombre = u"En marcha"_s;
    EXPECT_EQ(PiezasSelectorIconos::textoFicha(conValor), u"En marcha"_s);
    conValor.valor = 1;
    EXPECT_EQ(PiezasSelectorIconos::textoFicha(conValor), u"En marcha · 1"_s);
    conValor.valor = 2.5;
    EXPECT_EQ(PiezasSelectorIconos::textoFicha(conValor), u"En marcha · 2.5"_s);
}

TEST(ColumnasSelector, AlrededorDeUnaTarjeta)
{
    struct Caso
    {
        double ancho;
        int columnas;
    };
    for (const Caso c : {Caso{278, 2}, Caso{277.9, 1}, Caso{150, 1}, Caso{406, 3}, Caso{405, 2}, Caso{660, 4},
                         Caso{662, 5}}) {
        EXPECT_EQ(columnasPara(c.ancho), c.columnas) << c.ancho;
        const double w = anchoTarjeta(c.ancho, c.columnas);
        EXPECT_NEAR(c.columnas * w + (c.columnas - 1) * 10 + 32, c.ancho, 1e-9);
    }
    EXPECT_EQ(geometriaPanel({1280, 800}), QRect(200, 76, 880, 600));
    EXPECT_EQ(geometriaPanel({700, 500}), QRect(16, 76, 668, 390));
    // Poco alto: el panel encoge y deja 110.
    EXPECT_EQ(geometriaPanel({1280, 680}), QRect(200, 76, 880, 570));
    EXPECT_EQ(geometriaPanel({500, 300}), QRect(16, 76, 468, 190));
}

TEST_F(ElegirIcono, BuscarPorNombreIdEstadoYGrupo)
{
    PanelSelectorIconos* p = abrirCon();
    ASSERT_NE(p, nullptr);
    const QList<GrupoIconos> grupos = iconosPorGrupo();
    ASSERT_EQ(grupos.size(), 4);
    const QList<PunteroIcono> todos = _todosLosIconos(grupos);
    EXPECT_EQ(p->lateral()->item(grupoTodos)->cuenta(), todos.size());
    // Lo que debe salir de cada búsqueda, sacado del catálogo: los que tienen un estado "En marcha" y los
    // del grupo "Salas de hospital".
    QStringList enMarcha, hospital;
    for (const PunteroIcono& d : todos) {
        for (const VarianteIcono& v : d->variantes())
            if (v.nombre == u"En marcha"_s && !enMarcha.contains(d->id()))
                enMarcha.append(d->id());
        if (d->grupo() == u"Salas de hospital"_s)
            hospital.append(d->id());
    }
    ASSERT_GE(enMarcha.size(), 2);
    ASSERT_GE(hospital.size(), 2);
    struct Caso
    {
        QString texto;
        QStringList incluye;
    };
    for (const Caso& c : {Caso{u"valvula"_s, {u"valvula"_s}}, Caso{u"VÁLVULA"_s, {u"valvula"_s}},
                          Caso{u"sala camara"_s, {u"sala_camara"_s}}, Caso{u"en marcha"_s, enMarcha},
                          Caso{u"  salas de hospital "_s, hospital}}) {
        SCOPED_TRACE(c.texto.toStdString());
        p->busqueda()->clear();
        escribir(p->busqueda(), c.texto);
        const QStringList visibles = ids(p->visibles());
        for (const QString& id : c.incluye)
            EXPECT_TRUE(visibles.contains(id)) << id.toStdString();
        // Sin secciones, ninguna entrada ni ficha marcada, y cada cuenta lo que la búsqueda halla.
        EXPECT_TRUE(p->cuadricula()->titulos().isEmpty());
        EXPECT_EQ(p->lateral()->item(grupoTodos)->cuenta(), visibles.size());
        EXPECT_FALSE(p->lateral()->item(grupoTodos)->actual());
        int suma = 0;
        for (const auto& [nombre, iconos] : grupos) {
            int halla = 0;
            for (const PunteroIcono& d : iconos)
                halla += visibles.contains(d->id()) ? 1 : 0;
            EXPECT_EQ(p->lateral()->item(nombre)->cuenta(), halla) << nombre.toStdString();
            EXPECT_FALSE(p->lateral()->item(nombre)->actual());
            suma += halla;
        }
        EXPECT_EQ(suma, visibles.size());
        for (const FichasInsertar::Ficha& f : p->fichas()->fichas())
            EXPECT_FALSE(f.elegida) << f.id.toStdString();
    }
    // El grupo elegido no limita la búsqueda: desde "Planos", "sala" halla salas de los dos grupos de salas.
    p->irA(u"Planos"_s);
    escribir(p->busqueda(), u"sala"_s);
    EXPECT_EQ(p->grupo(), u"Planos"_s);
    EXPECT_GT(p->lateral()->item(u"Salas"_s)->cuenta(), 0);
    EXPECT_GT(p->lateral()->item(u"Salas de hospital"_s)->cuenta(), 0);
    EXPECT_FALSE(p->lateral()->item(u"Planos"_s)->actual());
}

TEST_F(ElegirIcono, SinResultadosIntroYFlechasNoHacenNada)
{
    PanelSelectorIconos* p = abrirCon();
    ASSERT_NE(p, nullptr);
    escribir(p->busqueda(), u"  nada por aquí  "_s);
    EXPECT_TRUE(p->visibles().isEmpty());
    EXPECT_EQ(p->textoVacio(), u"Sin resultados para «nada por aquí»"_s);
    EXPECT_EQ(p->cuadricula()->textoVacio(), p->textoVacio());
    EXPECT_EQ(p->estados(), nullptr);
    for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_Enter}) {
        tecla(p->busqueda(), k);
        EXPECT_EQ(p->resaltado(), 0);
    }
    pasar(320ms);
    EXPECT_FALSE(respuesta->terminada);
    EXPECT_TRUE(navegador.rutaSuperior()->esModal());
    // Con el campo vacío otra vez, "Recientes" vacío dice dónde saldrán.
    p->busqueda()->clear();
    anotarReciente(u"no_existe"_s);
    p->reconstruir();
    EXPECT_FALSE(p->ordenGrupos().contains(grupoRecientes));
    p->irA(grupoRecientes);
    EXPECT_TRUE(p->visibles().isEmpty());
    EXPECT_EQ(p->textoVacio(), u"Aquí saldrán los iconos que elijas"_s);
}

TEST_F(ElegirIcono, TeclearReiniciaElResaltadoYUnGrupoVaciaLaBusqueda)
{
    PanelSelectorIconos* p = abrirCon();
    ASSERT_NE(p, nullptr);
    QLineEdit* campo = p->busqueda();
    ASSERT_TRUE(campo->hasFocus());
    ASSERT_EQ(p->columnas(), 4); // 880 − 220 = 660 de cuadrícula
    struct Paso
    {
        Qt::Key tecla;
        int resaltado;
    };
    // Sin texto: a la izquierda del primero y arriba de la primera fila se queda; abajo baja una fila.
    const int n = static_cast<int>(p->visibles().size());
    for (const Paso paso : {Paso{Qt::Key_Left, 0}, Paso{Qt::Key_Up, 0}, Paso{Qt::Key_Right, 1},
                            Paso{Qt::Key_Down, 5}, Paso{Qt::Key_Down, 9}, Paso{Qt::Key_Up, 5}}) {
        tecla(campo, paso.tecla);
        EXPECT_EQ(p->resaltado(), paso.resaltado) << paso.tecla;
    }
    for (int i = 0; i < n / 4 + 2; ++i)
        tecla(campo, Qt::Key_Down);
    EXPECT_EQ(p->resaltado(), n - 1);
    tecla(campo, Qt::Key_Right);
    EXPECT_EQ(p->resaltado(), n - 1);
    EXPECT_TRUE(tarjeta(p, n - 1).resaltada());
    // Las flechas llevan la cuadrícula hasta la resaltada.
    const int desplazado = p->areaCuadricula()->verticalScrollBar()->value();
    const QRectF ultima = tarjeta(p, n - 1).caja().translated(0, -desplazado);
    EXPECT_GT(desplazado, 0);
    EXPECT_TRUE(QRectF(p->areaCuadricula()->viewport()->rect()).contains(ultima));
    EXPECT_EQ(p->estados()->icono()->id(), p->visibles().back()->id());

    // Con texto, izquierda y derecha mueven el cursor; arriba y abajo siguen moviendo filas.
    escribir(p->busqueda(), u"a"_s);
    ASSERT_GT(p->visibles().size(), 6);
    EXPECT_EQ(p->resaltado(), 0);
    tecla(campo, Qt::Key_Left);
    EXPECT_EQ(campo->cursorPosition(), 0);
    EXPECT_EQ(p->resaltado(), 0);
    tecla(campo, Qt::Key_Down);
    EXPECT_EQ(p->resaltado(), 4);
    tecla(campo, Qt::Key_Right);
    EXPECT_EQ(campo->cursorPosition(), 1);
    EXPECT_EQ(p->resaltado(), 4);

    // Un grupo de la barra vacía la búsqueda, resalta el primero y sube la cuadrícula.
    p->areaCuadricula()->verticalScrollBar()->setValue(60);
    clic(p->lateral()->item(u"Salas"_s));
    EXPECT_EQ(p->grupo(), u"Salas"_s);
    EXPECT_TRUE(campo->text().isEmpty());
    EXPECT_TRUE(p->consulta().isEmpty());
    EXPECT_EQ(p->resaltado(), 0);
    EXPECT_EQ(p->areaCuadricula()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(p->lateral()->item(u"Salas"_s)->actual());
    for (const PunteroIcono& d : p->visibles())
        EXPECT_EQ(d->grupo(), u"Salas"_s) << d->id().toStdString();
    // Con un grupo, sin títulos.
    EXPECT_TRUE(p->cuadricula()->titulos().isEmpty());
}

TEST_F(ElegirIcono, TabDaLaVueltaYRecientesEntraTrasElegir)
{
    const QStringList grupos{u"General"_s, u"Salas"_s, u"Salas de hospital"_s, u"Planos"_s};
    PanelSelectorIconos* p = abrirCon();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ordenGrupos(), QStringList{grupoTodos} + grupos);
    EXPECT_EQ(p->lateral()->item(grupoRecientes), nullptr);
    EXPECT_TRUE(p->fichas()->cajaFicha(grupoRecientes).isEmpty());
    // "Todos" con sus secciones, en el orden de los grupos, con sus cuentas.
    const auto& titulos = p->cuadricula()->titulos();
    ASSERT_EQ(titulos.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(titulos[i].grupo, grupos[i]);
        EXPECT_EQ(titulos[i].cuenta, p->lateral()->item(grupos[i])->cuenta());
    }
    QLineEdit* campo = p->busqueda();
    for (const QString& g : grupos + QStringList{grupoTodos}) {
        tecla(campo, Qt::Key_Tab);
        EXPECT_EQ(p->grupo(), g);
    }
    tecla(campo, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(p->grupo(), u"Planos"_s);
    tecla(campo, Qt::Key_Backtab);
    EXPECT_EQ(p->grupo(), u"Salas de hospital"_s);
    // Tab con una búsqueda la vacía.
    escribir(campo, u"bomba"_s);
    tecla(campo, Qt::Key_Tab);
    EXPECT_EQ(p->grupo(), u"Planos"_s);
    EXPECT_TRUE(campo->text().isEmpty());
    tecla(campo, Qt::Key_Escape);
    terminarSalida();
    EXPECT_TRUE(respuesta->terminada);
    EXPECT_EQ(respuesta->id, std::nullopt);

    elegir(u"bomba"_s);
    p = abrirCon();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ordenGrupos(), QStringList({grupoTodos, grupoRecientes}) + grupos);
    ASSERT_NE(p->lateral()->item(grupoRecientes), nullptr);
    EXPECT_EQ(p->lateral()->item(grupoRecientes)->cuenta(), 1);
    EXPECT_FALSE(p->fichas()->cajaFicha(grupoRecientes).isEmpty());
    tecla(p->busqueda(), Qt::Key_Tab);
    EXPECT_EQ(p->grupo(), grupoRecientes);
    EXPECT_EQ(ids(p->visibles()), QStringList{u"bomba"_s});
    tecla(p->busqueda(), Qt::Key_Tab);
    EXPECT_EQ(p->grupo(), u"General"_s);
}

TEST_F(ElegirIcono, RecientesRepetidosYNueveDistintos)
{
    elegir(u"bomba"_s);
    elegir(u"valvula"_s);
    elegir(u"bomba"_s);
    EXPECT_EQ(_recientes(), (QStringList{u"bomba"_s, u"valvula"_s}));
    const QList<PunteroIcono> todos = _todosLosIconos(iconosPorGrupo());
    // Nueve distintos: el primero de ellos se va.
    QStringList nueve;
    for (int i = 0; nueve.size() < 9; ++i)
        if (!nueve.contains(todos[i]->id()))
            nueve.append(todos[i]->id());
    for (const QString& id : nueve)
        anotarReciente(id);
    QStringList esperado;
    for (int i = 8; i >= 1; --i)
        esperado.append(nueve[i]);
    EXPECT_EQ(_recientes(), esperado);
    // El selector los ofrece en ese orden.
    PanelSelectorIconos* p = abrirCon();
    ASSERT_NE(p, nullptr);
    p->irA(grupoRecientes);
    EXPECT_EQ(ids(p->visibles()), esperado);
    EXPECT_EQ(p->lateral()->item(grupoRecientes)->cuenta(), 8);
}

TEST_F(ElegirIcono, LosOcultosNuncaSalenNiComoActual)
{
    for (const QString& oculto : {u"calor"_s, u"frio"_s, u"modo_auto"_s}) {
        SCOPED_TRACE(oculto.toStdString());
        PanelSelectorIconos* p = abrirCon(oculto);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(ids(p->visibles()).contains(oculto));
        EXPECT_EQ(p->resaltado(), 0);
        for (const auto& t : p->cuadricula()->tarjetas())
            EXPECT_FALSE(t->actual());
        // Ni buscándolo por su id.
        escribir(p->busqueda(), QString(oculto).replace(u'_', u' '));
        EXPECT_FALSE(ids(p->visibles()).contains(oculto));
        tecla(p->busqueda(), Qt::Key_Escape);
        terminarSalida();
    }
    // Un actual que no está en el catálogo: la primera resaltada y ninguna marcada.
    PanelSelectorIconos* p = abrirCon(u"no_existe"_s);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->resaltado(), 0);
    for (const auto& t : p->cuadricula()->tarjetas())
        EXPECT_FALSE(t->actual());
    tecla(p->busqueda(), Qt::Key_Escape);
    terminarSalida();
    // Uno que sí: resaltada y marcada la suya, y solo la suya.
    p = abrirCon(u"valvula"_s);
    ASSERT_NE(p, nullptr);
    const int i = static_cast<int>(ids(p->visibles()).indexOf(u"valvula"_s));
    EXPECT_EQ(p->resaltado(), i);
    for (const auto& t : p->cuadricula()->tarjetas()) {
        EXPECT_EQ(t->actual(), t->indice() == i);
        EXPECT_EQ(t->resaltada(), t->indice() == i);
    }
}

TEST_F(ElegirIcono, LasTarjetasSonBotonesAccesiblesConElNombreDeSuIcono)
{
    PanelSelectorIconos* p = abrirCon(u"bomba"_s);
    ASSERT_NE(p, nullptr);
    QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(p->cuadricula());
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->childCount(), static_cast<int>(p->visibles().size()));
    const int i = p->resaltado();
    QAccessibleInterface* bomba = lista->child(i);
    ASSERT_NE(bomba, nullptr);
    EXPECT_EQ(bomba->role(), QAccessible::Button);
    EXPECT_EQ(bomba->text(QAccessible::Name), p->visibles()[i]->nombre());
    EXPECT_TRUE(bomba->state().checked);
    EXPECT_EQ(lista->indexOfChild(bomba), i);
    EXPECT_EQ(bomba->parent(), lista);
    EXPECT_EQ(lista->child(i), bomba);
    // Una búsqueda cambia las tarjetas: sus botones son otros.
    escribir(p->busqueda(), u"valvula"_s);
    ASSERT_EQ(lista->childCount(), static_cast<int>(p->visibles().size()));
    QAccessibleInterface* valvula = lista->child(0);
    ASSERT_NE(valvula, nullptr);
    EXPECT_EQ(valvula->text(QAccessible::Name), u"Válvula"_s);
    // Pulsarlo elige su icono.
    ASSERT_NE(valvula->actionInterface(), nullptr);
    valvula->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    terminarSalida();
    EXPECT_EQ(respuesta->id, u"valvula"_s);
}

TEST_F(ElegirIcono, CerrarSinElegirNoTocaLosRecientes)
{
    anotarReciente(u"bomba"_s);
    const QStringList antes{u"bomba"_s};
    struct Caso
    {
        const char* como;
        std::function<void(PanelSelectorIconos*, MarcoSelectorIconos*)> cerrar;
    };
    const QList<Caso> casos{
        {"Escape",
         [](PanelSelectorIconos* p, MarcoSelectorIconos*) { tecla(p->busqueda(), Qt::Key_Escape); }},
        {"botón", [](PanelSelectorIconos* p, MarcoSelectorIconos*) { clic(p->botonCerrar()); }},
        {"fuera", [](PanelSelectorIconos*, MarcoSelectorIconos* m) { clic(m, QPoint(40, 790)); }},
        {"fuera, arriba", [](PanelSelectorIconos*, MarcoSelectorIconos* m) { clic(m, QPoint(640, 20)); }}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        PanelSelectorIconos* p = abrirCon();
        ASSERT_NE(p, nullptr);
        tecla(p->busqueda(), Qt::Key_Right);
        c.cerrar(p, marco);
        terminarSalida();
        EXPECT_TRUE(respuesta->terminada);
        EXPECT_EQ(respuesta->id, std::nullopt);
        EXPECT_EQ(_recientes(), antes);
        EXPECT_TRUE(marco.isNull());
    }
    // Un clic dentro del panel, fuera de las tarjetas, no cierra.
    PanelSelectorIconos* p = abrirCon();
    ASSERT_NE(p, nullptr);
    clic(marco, p->geometry().topLeft() + QPoint(300, 30));
    pasar(320ms);
    EXPECT_FALSE(respuesta->terminada);
}

TEST_F(ElegirIcono, BarraOFichasSegunElAnchoYColumnas)
{
    struct Caso
    {
        int ventana;
        bool lateral;
        int columnas;
    };
    // Panel = ventana − 32: 600 ya lleva barra (380 de cuadrícula: 2 columnas); 599, fichas (599: 4); una
    // cuadrícula de 278 tiene 2 columnas y una de 277, 1.
    for (const Caso c : {Caso{632, true, 2}, Caso{631, false, 4}, Caso{310, false, 2}, Caso{309, false, 1}}) {
        SCOPED_TRACE(c.ventana);
        navegador.resize(c.ventana, 700);
        procesar();
        PanelSelectorIconos* p = abrirCon();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width(), c.ventana - 32);
        EXPECT_EQ(p->lateralVisible(), c.lateral);
        EXPECT_EQ(p->lateral()->isVisible(), c.lateral);
        EXPECT_EQ(p->fichas()->isVisible(), !c.lateral);
        EXPECT_EQ(p->areaCuadricula()->width(), c.lateral ? c.ventana - 32 - 220 : c.ventana - 32);
        EXPECT_EQ(p->columnas(), c.columnas);
        EXPECT_EQ(p->cuadricula()->columnas(), c.columnas);
        // Las fichas: la elegida, "Todos".
        ASSERT_FALSE(p->fichas()->fichas().isEmpty());
        EXPECT_TRUE(p->fichas()->fichas().front().elegida);
        const QRectF primera = tarjeta(p, 0).caja();
        EXPECT_DOUBLE_EQ(primera.left(), 16);
        EXPECT_NEAR(primera.width(), anchoTarjeta(p->areaCuadricula()->width(), c.columnas), 1e-9);
        EXPECT_DOUBLE_EQ(primera.height(), 132);
        tecla(p->busqueda(), Qt::Key_Escape);
        terminarSalida();
    }
}

TEST_F(ElegirIcono, ElRegistroAvisaConElSelectorAbierto)
{
    RegistroIconos registro(iconosIntegrados());
    PanelSelectorIconos panel(u"bomba"_s, {}, {}, &registro);
    mostrar(&panel, QSize(880, 600));
    escribir(panel.busqueda(), u"a"_s);
    tecla(panel.busqueda(), Qt::Key_Down);
    const int resaltado = panel.resaltado();
    ASSERT_GT(resaltado, 0);
    const qsizetype antes = panel.visibles().size();
    ASSERT_EQ(panel.lateral()->item(u"Bodegas"_s), nullptr);
    // Llega del backend un icono nuevo en un grupo nuevo, que la búsqueda halla por un estado.
    registro.aplicar(
        {iconoBackend(u"tunel_frio"_s, u"Túnel"_s, u"Bodegas"_s, {u"Parado"_s, u"Frío intenso"_s})});
    procesar();
    EXPECT_EQ(panel.busqueda()->text(), u"a"_s);
    EXPECT_EQ(panel.resaltado(), resaltado);
    EXPECT_EQ(panel.visibles().size(), antes + 1);
    EXPECT_EQ(panel.visibles().back()->id(), u"tunel_frio"_s);
    ASSERT_NE(panel.lateral()->item(u"Bodegas"_s), nullptr);
    EXPECT_EQ(panel.lateral()->item(u"Bodegas"_s)->cuenta(), 1);
    EXPECT_EQ(panel.ordenGrupos().back(), u"Bodegas"_s);
    // Sin búsqueda, "Todos" lo pone en su sección, al final.
    panel.irA(grupoTodos);
    ASSERT_EQ(panel.cuadricula()->titulos().size(), 5);
    EXPECT_EQ(panel.cuadricula()->titulos().back().grupo, u"Bodegas"_s);
    // Un icono del backend con el id de uno oculto tampoco sale.
    registro.aplicar({iconoBackend(u"calor"_s, u"Calor"_s, u"Bodegas"_s, {u"Apagado"_s})});
    procesar();
    EXPECT_FALSE(ids(panel.visibles()).contains(u"calor"_s));
    EXPECT_EQ(panel.lateral()->item(u"Bodegas"_s), nullptr);
}

TEST_F(ElegirIcono, EntradaEscalonadaDeLasTarjetas)
{
    respuesta = std::make_shared<Respuesta>();
    tarea = std::make_unique<QCoro::Task<>>(abrir(pagina, std::nullopt, respuesta));
    procesar();
    marco = navegador.findChild<MarcoSelectorIconos*>();
    ASSERT_NE(marco, nullptr);
    const auto& tarjetas = marco->panel()->cuadricula()->tarjetas();
    ASSERT_GT(tarjetas.size(), 20u);
    for (const auto& [i, ms] : std::vector<std::pair<std::size_t, int>>{
             {0, 240}, {1, 258}, {15, 510}, {16, 528}, {17, 528}, {tarjetas.size() - 1, 528}})
        EXPECT_EQ(tarjetas[i]->duracionEntrada(), std::chrono::milliseconds(ms)) << i;
    pasar(240ms);
    const qint64 t = Reloj::actual().monotonoMs().count();
    EXPECT_DOUBLE_EQ(tarjetas[0]->entrada(t), 1.0);
    EXPECT_LT(tarjetas[16]->entrada(t), 1.0);
    EXPECT_GT(tarjetas[16]->entrada(t), 0.4);
    pasar(288ms);
    const qint64 t2 = Reloj::actual().monotonoMs().count();
    for (const auto& tarjeta : tarjetas)
        EXPECT_DOUBLE_EQ(tarjeta->entrada(t2), 1.0) << tarjeta->indice();
    // Otra búsqueda: las tarjetas que cambian de icono o de sitio vuelven a entrar.
    escribir(marco->panel()->busqueda(), u"valvula"_s);
    EXPECT_EQ(tarjetas[0]->entrada(Reloj::actual().monotonoMs().count()), 0.0);
}

TEST_F(ElegirIcono, LaVistaDeEstadosPasaDeUnoAOtroHastaQueSeTocaUnaFicha)
{
    PanelSelectorIconos* p = abrirCon(u"alarma"_s);
    ASSERT_NE(p, nullptr);
    EstadosIcono* e = p->estados();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->icono()->id(), u"alarma"_s);
    ASSERT_EQ(e->icono()->variantes().size(), 6);
    EXPECT_EQ(e->indice(), 0);
    EXPECT_TRUE(e->ciclando());
    const int generacion = p->generacionPie();
    pasar(1600ms);
    EXPECT_EQ(e->indice(), 1);
    pasar(1600ms);
    EXPECT_EQ(e->indice(), 2);
    // Un clic en la ficha del quinto estado lo deja ahí para siempre.
    const QRectF ficha = e->fichas()[4];
    clic(p->pie(), (ficha.center() + QPointF(18, 0)).toPoint());
    EXPECT_EQ(e->indice(), 4);
    EXPECT_FALSE(e->ciclando());
    pasar(5000ms);
    EXPECT_EQ(e->indice(), 4);
    EXPECT_EQ(p->generacionPie(), generacion);
    // Otro resaltado: una vista nueva, en su primer estado, que vuelve a pasar.
    tecla(p->busqueda(), Qt::Key_Right);
    EstadosIcono* otra = p->estados();
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(p->generacionPie(), generacion + 1);
    EXPECT_EQ(otra->icono()->id(), p->visibles()[p->resaltado()]->id());
    EXPECT_EQ(otra->indice(), 0);
    EXPECT_EQ(otra->ciclando(), otra->icono()->variantes().size() > 1);
    // El mismo icono resaltado otra vez (por el puntero) no rehace la vista.
    p->cuadricula()->fijarResaltado(p->resaltado());
    EXPECT_EQ(p->estados(), otra);
}

TEST_F(ElegirIcono, UnIconoDeUnEstadoNoCambiaSolo)
{
    RegistroIconos registro(iconosIntegrados());
    registro.aplicar({iconoBackend(u"unico"_s, u"Único"_s, u"Bodegas"_s, {u"Siempre"_s})});
    PanelSelectorIconos panel(u"unico"_s, {}, {}, &registro);
    mostrar(&panel, QSize(880, 600));
    ASSERT_EQ(panel.visibles()[panel.resaltado()]->id(), u"unico"_s);
    EstadosIcono* e = panel.estados();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->ciclando());
    EXPECT_EQ(e->fichas().size(), 1);
    pasar(5000ms);
    EXPECT_EQ(e->indice(), 0);
    EXPECT_EQ(panel.estados(), e);
    EXPECT_EQ(PiezasSelectorIconos::textoEstados(e->icono()->variantes().size()), u"1 estado"_s);
}

TEST_F(ElegirIcono, EnReposoSoloSeRepintaLaResaltada)
{
    PanelSelectorIconos* p = abrirCon(u"bomba"_s);
    ASSERT_NE(p, nullptr);
    // Todo el catálogo y la entrada acabada.
    ASSERT_EQ(p->visibles().size(), _todosLosIconos(iconosPorGrupo()).size());
    pasar(600ms);
    const auto& tarjetas = p->cuadricula()->tarjetas();
    const TarjetaIcono& bomba = tarjeta(p, p->resaltado());
    ASSERT_EQ(bomba.icono()->id(), u"bomba"_s);
    ASSERT_TRUE(bomba.resaltada() && bomba.actual());
    const qint64 t = Reloj::actual().monotonoMs().count();
    ASSERT_TRUE(bomba.vivo().animado(t));
    std::vector<int> antes;
    for (const auto& tc : tarjetas) {
        antes.push_back(tc->pinturas());
        // Las demás, quietas: su icono no corre.
        if (tc.get() != &bomba) {
            EXPECT_FALSE(tc->vivo().animado(t)) << tc->icono()->id().toStdString();
        }
    }
    pasar(800ms);
    for (std::size_t i = 0; i < tarjetas.size(); ++i) {
        if (tarjetas[i].get() == &bomba) {
            EXPECT_GE(tarjetas[i]->pinturas() - antes[i], 20);
        } else {
            EXPECT_EQ(tarjetas[i]->pinturas(), antes[i]) << tarjetas[i]->icono()->id().toStdString();
        }
    }
}

} // namespace SelectorIconosTest
