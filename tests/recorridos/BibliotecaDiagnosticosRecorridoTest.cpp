// La biblioteca de diagnósticos en manos de una persona, sobre una página de prueba (la sección del editor
// que la abrirá aún no existe): contra el backend de pruebas, con la sesión de un administrador, y su
// simulador del cloud (la instalación de las enfriadoras). Se crea una ficha desde un equipo, se le añade una
// regla con una condición elegida en el selector de parámetros, se prueba con un valor inventado hasta que
// "Saltaría", se añade otra regla y se guarda; después, con la ficha renombrada, se elige otra de la lista y
// se cancela la pregunta. Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón y el teclado de
// verdad y la comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "ServidorBackendPrueba.h"
#include "VentanaRecorrido.h"

#include "Dravium/DraviumCliente.h"
#include "Editor/Diagnostico/BibliotecaDiagnosticos.h"
#include "Editor/Diagnostico/SelectorLista.h"
#include "Editor/Selectores/ListaParametrosSelector.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace BibliotecaDiagnosticosRecorridoTest {

using BibliotecaDiagnosticos::Biblioteca;
using BibliotecaDiagnosticos::CampoNumero;
using BibliotecaDiagnosticos::FilaCondicion;
using BibliotecaDiagnosticos::FilaFicha;
using BibliotecaDiagnosticos::Probador;
using BibliotecaDiagnosticos::SelectorLista;
using BibliotecaDiagnosticos::TarjetaRegla;
using BibliotecaDiagnosticos::Valor;

class BibliotecaDiagnosticosRecorrido : public VentanaRecorrido
{
protected:
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_DIR_DATOS_PRUEBA) +
                                                    "/nube/diagnostico.json");
    }

    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        _nube = std::make_unique<NubePrueba>(QUrl(servidor.urlNube()));
        DraviumCliente::setUrlBase(_nube->url());
        servidor.crearUsuario("biblioteca-recorrido@velmora.test", "Secreto-1", "admin");
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.diagnosticos_modelos");
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.diagnosticos_modelos (nombre, library, reglas) VALUES ('Cámaras', 'CAM-X', "
            "'[]'::jsonb)");
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                    ClienteBackend::Opciones{});
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(
                                u"biblioteca-recorrido@velmora.test"_s, u"Secreto-1"_s))
                        .ok());
        _repo = std::make_unique<DiagnosticosRepositorio>(_cliente.get());
        ASSERT_NO_FATAL_FAILURE(abrirVentana([this] { return pagina = new QWidget; },
                                             u"Biblioteca de diagnósticos"_s, QSize(1400, 940), 300ms));
    }

    void TearDown() override
    {
        VentanaRecorrido::TearDown();
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.diagnosticos_modelos");
    }
    // Con la pausa de quien escribe en un campo que busca o valida a cada tecla.
    void teclear(const QString& texto) { VentanaRecorrido::teclear(texto, 32ms); }
    void tecla(Qt::Key k) { VentanaRecorrido::tecla(k, 48ms); }
    // El de la ruta modal de arriba (uno cerrado aún puede esperar su borrado).
    template <typename T> T* arriba() const
    {
        Ruta* r = ventana()->rutaSuperior();
        return r && r->esModal() && r->pagina() ? r->pagina()->findChild<T*>() : nullptr;
    }
    QString tituloArriba() const
    {
        auto* m = arriba<MarcoDialogoEditor>();
        return m ? m->etiquetaTitulo()->text() : QString();
    }
    QAbstractButton* botonArriba(const QString& texto) const
    {
        Ruta* r = ventana()->rutaSuperior();
        if (!r || !r->pagina())
            return nullptr;
        for (auto* b : r->pagina()->findChildren<QAbstractButton*>())
            if (b->text() == texto && b->isVisible())
                return b;
        return nullptr;
    }
    // Una pieza que se ve, dentro de `w`, con ese nombre.
    template <typename T> T* visible(QWidget* w, const QString& nombre) const
    {
        for (T* x : w->findChildren<T*>(nombre))
            if (x->isVisible())
                return x;
        return nullptr;
    }

    QWidget* pagina = nullptr;
    std::unique_ptr<NubePrueba> _nube;
    std::unique_ptr<DiagnosticosRepositorio> _repo;

private:
    std::unique_ptr<ClienteBackend> _cliente;
};

QCoro::Task<> abrir(QWidget* contexto, DiagnosticosRepositorio* repo, std::shared_ptr<bool> cerrada)
{
    auto dialogo = abrirBibliotecaDiagnosticos(contexto, u"inst-diagnostico"_s, u"token-diagnostico"_s, repo);
    co_await std::move(dialogo);
    *cerrada = true;
}

} // namespace BibliotecaDiagnosticosRecorridoTest

using namespace BibliotecaDiagnosticosRecorridoTest;

TEST_F(BibliotecaDiagnosticosRecorrido, FichaDesdeUnEquipoConUnaReglaProbadaGuardadaYCambioConCambios)
{
    auto cerrada = std::make_shared<bool>(false);
    auto tarea = abrir(pagina, _repo.get(), cerrada);
    avanzar(400ms);
    QPointer<Biblioteca> b = arriba<Biblioteca>();
    ASSERT_TRUE(b);
    ASSERT_TRUE(hasta([b] { return b->fichas().has_value(); }));
    avanzar(200ms);
    comprobarFotograma(u"lista"_s);

    // Nueva ficha desde la Enfriadora 1 (su modelo aún no tiene ficha).
    clic(b->botonNueva());
    avanzar(400ms);
    SelectorLista* s = arriba<SelectorLista>();
    ASSERT_TRUE(s);
    ASSERT_TRUE(hasta([s] { return !s->cargando(); }));
    ASSERT_TRUE(s->buscador()->hasFocus());
    teclear(u"enfriadora 1"_s);
    ASSERT_EQ(s->filas().size(), 1);
    clic(s->filas().first());
    avanzar(400ms);
    ASSERT_TRUE(b->abierta());
    EXPECT_EQ(b->abierta()->library, u"ENF-200"_s);
    EXPECT_TRUE(b->sinGuardar());
    ASSERT_TRUE(b->editor());

    // Una regla: su tarjeta se abre sola; una condición del selector de parámetros, del modelo.
    clic(b->editor()->findChild<QAbstractButton*>(u"anadirRegla"_s));
    avanzar(300ms);
    ASSERT_EQ(b->editor()->tarjetas().size(), 1);
    TarjetaRegla* t = b->editor()->tarjetas().first();
    EXPECT_TRUE(t->abierta());
    clic(visible<QAbstractButton>(t, u"anadirCondicion"_s));
    avanzar(400ms);
    auto* selector = arriba<SelectorParametros::VistaSelectorParametro>();
    ASSERT_TRUE(selector);
    ASSERT_TRUE(hasta([selector] {
        const auto& c = selector->estado()->catalogo();
        return c && c->parametros.size() == c->controles.size() && selector->lista() &&
               selector->lista()->numeroFilas() > 0;
    }));
    avanzar(300ms);
    teclear(u"caudal"_s);
    avanzar(200ms);
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(hasta([t] { return !t->regla().condiciones.isEmpty(); }));
    avanzar(400ms);
    const CondicionDiagnostico c = t->regla().condiciones.first();
    EXPECT_EQ(c.libraryParameter, 7);
    EXPECT_EQ(c.nombre, u"Caudal de agua"_s);
    EXPECT_EQ(c.operador, OperadorRegla::mayor);

    // Menor que 1,5: el operador y el valor con el ratón y el teclado.
    FilaCondicion* fila = visible<FilaCondicion>(t, u"filaCondicion"_s);
    ASSERT_TRUE(fila);
    auto* operador = fila->findChild<DesplegableEditor*>(u"operador"_s);
    clic(operador);
    avanzar(300ms);
    ASSERT_TRUE(operador->lista());
    const QRect menor = operador->rectFila(4);
    QTest::mouseClick(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      operador->lista()->mapTo(ventana(), menor.center()));
    avanzar(400ms);
    ASSERT_EQ(t->regla().condiciones.first().operador, OperadorRegla::menor);
    fila = visible<FilaCondicion>(t, u"filaCondicion"_s);
    ASSERT_TRUE(fila);
    auto* valor = fila->findChild<Valor*>(u"valor"_s);
    ASSERT_TRUE(valor && valor->numero());
    clic(valor->numero()->campo());
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    teclear(u"1,5"_s);
    EXPECT_EQ(t->regla().condiciones.first().valor, Numero::real(1.5));

    // El probador: con 0,8 saltaría.
    Probador* p = t->probador();
    clic(p->cabecera());
    avanzar(300ms);
    ASSERT_TRUE(p->abierto());
    EXPECT_EQ(p->insignia()->texto(), u"No salta"_s);
    auto* inventado = visible<Valor>(p, u"valorProbador"_s);
    ASSERT_TRUE(inventado && inventado->numero());
    clic(inventado->numero()->campo());
    teclear(u"0,8"_s);
    avanzar(300ms);
    EXPECT_TRUE(p->salta());
    EXPECT_EQ(p->insignia()->texto(), u"Saltaría"_s);
    EXPECT_EQ(p->evidencias(), QStringList{u"Caudal de agua: 0.8 m³/h (< 1.5)"_s});

    // Una segunda regla, cerrada, y guardar.
    clic(b->editor()->findChild<QAbstractButton*>(u"anadirRegla"_s));
    avanzar(300ms);
    ASSERT_EQ(b->editor()->tarjetas().size(), 2);
    EXPECT_TRUE(t->abierta());
    EXPECT_FALSE(b->editor()->tarjetas().at(1)->abierta());
    EXPECT_TRUE(p->salta());
    // El probador y la segunda tarjeta a la vista.
    auto* area = b->findChild<QScrollArea*>(u"areaEditor"_s);
    ASSERT_TRUE(area);
    area->ensureWidgetVisible(b->editor()->tarjetas().at(1), 0, 16);
    avanzar(400ms);
    comprobarFotograma(u"dos_reglas"_s);
    captura(u"dos_reglas_saltaria"_s);
    clic(b->botonGuardar());
    ASSERT_TRUE(hasta([b] { return !b->guardando() && !b->sinGuardar(); }));
    avanzar(400ms);
    const auto filas = BaseDatosPrueba::instancia().consultar(
        "SELECT nombre, jsonb_array_length(reglas), referencia_control_uuid FROM public.diagnosticos_modelos "
        "WHERE library = 'ENF-200'");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0], (std::vector<std::string>{"Enfriadora 1", "2", "ctrl-enf1"}));
    EXPECT_EQ(b->filas().size(), 2);
    captura(u"guardada"_s);

    // Renombrada y, sin guardar, otra ficha de la lista: pregunta; "Cancelar" la deja como estaba.
    auto* nombre = qobject_cast<QLineEdit*>(b->editor()->campoNombre()->editor());
    ASSERT_TRUE(nombre);
    area->ensureWidgetVisible(nombre);
    avanzar(200ms);
    clic(nombre);
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_End);
    teclear(u" A"_s);
    EXPECT_TRUE(b->sinGuardar());
    FilaFicha* camaras = nullptr;
    for (FilaFicha* f : b->filas())
        if (f->ficha().library == u"CAM-X"_s)
            camaras = f;
    ASSERT_TRUE(camaras);
    clic(camaras);
    avanzar(400ms);
    EXPECT_EQ(tituloArriba(), u"Cambios sin guardar"_s);
    comprobarFotograma(u"pregunta"_s);
    clic(botonArriba(u"Cancelar"_s));
    avanzar(400ms);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->abierta()->nombre, u"Enfriadora 1 A"_s);
    EXPECT_TRUE(b->sinGuardar());

    // Cerrar pregunta también; "Descartar" cierra sin guardar el nombre.
    clic(b->botonCerrar());
    avanzar(400ms);
    EXPECT_EQ(tituloArriba(), u"Cambios sin guardar"_s);
    clic(botonArriba(u"Descartar"_s));
    ASSERT_TRUE(hasta([cerrada] { return *cerrada; }));
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT nombre FROM public.diagnosticos_modelos WHERE library = 'ENF-200'")[0][0],
              "Enfriadora 1");
}
