// "Servicio Técnico" en manos de una persona, con los formularios de la demostración: en una ventana estrecha
// gira la rueda arrastrándola y con la rueda del ratón y elige un formulario; en una ancha busca en la lista
// y elige uno; el administrador abre con "Editar" el sitio del constructor y vuelve con la flecha. Rellena el
// formulario de la demostración que tiene todos los tipos (fechas y horas de sus selectores, un archivo, la
// firma dibujada, borrada y dibujada otra vez sin que el formulario se desplace bajo el puntero) y elige por
// la búsqueda el receptor de uno de dos partes. El borrador que vuelve al regresar a un formulario, el envío
// con dos adjuntos y su cuenta, el fallo del procesado (interruptor del devstack) y el reintento sobre la
// misma fila.

#include "BaseDatosPrueba.h"
#include "Recorrido.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/CampoFirma.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FirmaActivaGlobal.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FormularioDinamico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/PanelFormularios.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/PiezasServicioTecnico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/SelectorRueda.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/SelectoresFechaHora.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoController.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ServicioTecnicoRecorridoTest {

class ServicioTecnico : public Recorrido::Prueba
{
protected:
    ServicioTecnicoScreen* entrar(QSize tamano)
    {
        cambiarTamano(tamano);
        iniciarSesion(Recorrido::administrador());
        irAPestana(u"Servicio Técnico"_s);
        ServicioTecnicoScreen* p = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            p = nullptr;
            for (auto* s : ventana()->findChildren<ServicioTecnicoScreen*>())
                if (Recorrido::seVe(s))
                    p = s;
            return p && !p->controlador()->cargando() && !p->controlador()->comprobandoAdmin() &&
                   p->controlador()->formularios().size() == 8;
        })) << "la pestaña no enseña los ocho formularios de la demostración";
        asentar();
        return p;
    }

    // Arrastre con el botón pulsado, a pasos, por la ventana.
    void arrastrar(QWidget* w, QPoint desde, QPoint hasta)
    {
        QWindow* v = w->window()->windowHandle();
        const QPoint a = w->mapTo(w->window(), desde);
        const QPoint b = w->mapTo(w->window(), hasta);
        QTest::mouseMove(v, a);
        avanzar(32ms);
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 12; ++i) {
            QTest::mouseMove(v, a + (b - a) * i / 12);
            avanzar(16ms);
        }
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, b);
        avanzar(32ms);
    }
};

TEST_F(ServicioTecnico, RuedaEnEstrechoListaEnAnchoYEditar)
{
    ServicioTecnicoScreen* p = entrar(QSize(900, 760));
    ASSERT_TRUE(p);
    SelectorRueda* rueda = p->rueda();
    ASSERT_TRUE(Recorrido::seVe(rueda)) << "en estrecho se elige con la rueda";
    EXPECT_TRUE(conTexto(u"Asistencia técnica"_s));
    comprobarFotograma(u"rueda"_s);
    captura(u"rueda"_s);

    // Arrastrar dos elementos hacia arriba deja la rueda encajada en el tercero, que pasa a ser el actual.
    const QPoint centro = rueda->viewport()->geometry().center();
    arrastrar(rueda, centro, centro - QPoint(0, 2 * SelectorRueda::altoElemento + 9));
    ASSERT_TRUE(esperarQue([&] { return rueda->encajada(); }));
    asentar();
    EXPECT_EQ(rueda->actual(), 2);
    EXPECT_EQ(p->controlador()->formularioActual()->id, u"puesta_en_marcha"_s);
    comprobarFotograma(u"arrastrada"_s);

    // Una muesca hacia abajo: el siguiente.
    Prueba::rueda(rueda, centro, -1);
    ASSERT_TRUE(esperarQue([&] { return rueda->encajada() && rueda->actual() == 3; }));
    asentar();
    EXPECT_EQ(p->controlador()->formularioActual()->id, u"repuestos"_s);
    EXPECT_TRUE(conTexto(u"Repuestos"_s));
    comprobarFotograma(u"girada"_s);

    // Ancha: la lista con la búsqueda, sobre el mismo formulario.
    cambiarTamano(QSize(1280, 800));
    asentar();
    ASSERT_TRUE(p->dosPaneles());
    PanelFormularios* panel = p->panel();
    ASSERT_TRUE(Recorrido::seVe(panel));
    ASSERT_TRUE(Recorrido::seVe(panel->cajaBusqueda())) << "con ocho formularios hay búsqueda";
    // Los borradores locales los marca su almacén; aquí, a mano, para ver la marca en la lista.
    p->controlador()->setConBorrador({u"asistencia_tecnica"_s});
    asentar();
    ASSERT_TRUE(esperarQue([&] {
        for (auto* t : panel->tiles())
            if (t->idFormulario() == u"asistencia_tecnica"_s)
                return t->conBorrador();
        return false;
    }));
    EXPECT_EQ(p->findChild<CabeceraFormulario*>()->idFormulario(), u"repuestos"_s);
    comprobarFotograma(u"lista"_s);
    captura(u"lista"_s);

    clic(panel->cajaBusqueda());
    teclear(u"GARANTÍA"_s);
    ASSERT_TRUE(esperarQue([&] { return panel->tiles().size() == 1; }));
    asentar();
    clic(panel->tiles().front());
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->formularioActual()->id == u"garantias"_s; }));
    asentar();
    EXPECT_TRUE(conTexto(u"Colaborativo"_s));
    comprobarFotograma(u"buscada"_s);
    captura(u"buscada"_s);

    // "Editar" abre el sitio del constructor, que entra desde la derecha; la flecha lo cierra.
    auto* editar = p->findChild<BotonBarraServicio*>(u"botonEditar"_s);
    ASSERT_TRUE(editar && Recorrido::seVe(editar));
    clic(editar);
    ASSERT_TRUE(esperarQue([&] { return p->capa() && p->capa()->objectName() == u"capaPedidos"_s; }));
    asentar();
    EXPECT_EQ(p->capa()->geometry().left(), 0);
    EXPECT_TRUE(conTexto(u"Pedidos"_s));
    comprobarFotograma(u"constructor"_s);
    captura(u"constructor"_s);
    clic(p->barra()->botonAtras());
    ASSERT_TRUE(esperarQue([&] { return !p->capa() && !p->controlador()->cargando(); }));
    asentar();
    EXPECT_EQ(p->controlador()->formularioActual()->id, u"garantias"_s);
    comprobarFotograma(u"vuelta"_s);
}

// El formulario que se rellena, a mano, en la disposición de dos paneles.
TEST_F(ServicioTecnico, RellenarUnFormularioConTodosLosTiposYElegirReceptor)
{
    ServicioTecnicoScreen* p = entrar(QSize(1280, 800));
    ASSERT_TRUE(p && p->dosPaneles());
    ASSERT_EQ(p->controlador()->formularioActual()->id, u"asistencia_tecnica"_s);
    FormularioDinamico* f = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (f = p->findChild<FormularioDinamico*>()) != nullptr; }));
    auto* desplazable = p->findChild<QScrollArea*>(u"desplazableFormulario"_s);
    ASSERT_TRUE(desplazable);
    QScrollBar* barra = desplazable->verticalScrollBar();
    // Una muesca de la rueda con el puntero en `en` (de la ventana): lo de debajo no la atiende y llega a la
    // vista del desplazable, como la reparte Qt.
    const auto muesca = [&](QPoint en) {
        QWidget* vista = desplazable->viewport();
        moverA(p->window(), en);
        const QPointF local = vista->mapFrom(p->window(), QPointF(en));
        QWheelEvent e(local, vista->mapToGlobal(local), QPoint(), QPoint(0, -120),
                      QApplication::mouseButtons(), Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vista, &e);
        avanzar(96ms);
    };
    // Hasta que se vea, con la rueda como una persona.
    // Entero dentro de la vista del desplazable (que recorta lo demás).
    const auto entero = [&](QWidget* w) {
        QWidget* vista = desplazable->viewport();
        return Recorrido::seVe(w) && vista->rect().contains(QRect(w->mapTo(vista, QPoint(0, 0)), w->size()));
    };
    const auto hastaVer = [&](QWidget* w) {
        for (int i = 0; i < 40 && !entero(w); ++i)
            muesca(desplazable->viewport()->mapTo(p->window(), desplazable->viewport()->rect().center()));
        asentar();
        ASSERT_TRUE(entero(w)) << w->objectName().toStdString();
    };
    const auto entrada = [&](const QString& id) {
        QWidget* c = f->campo(id);
        EXPECT_TRUE(c) << id.toStdString();
        return c ? c->findChild<QWidget*>(u"entrada"_s) : nullptr;
    };

    clic(entrada(u"e_cliente"_s));
    teclear(u"Frigorificos Ortega"_s);
    clic(entrada(u"e_telefono"_s));
    teclear(u"+34 600 111 222"_s);
    EXPECT_EQ(f->texto(u"e_cliente"_s), u"Frigorificos Ortega"_s);

    // La fecha: el calendario empieza hoy; un día más con la flecha e Intro.
    clic(entrada(u"e_fecha"_s));
    SelectorFecha* calendario = nullptr;
    ASSERT_TRUE(
        esperarQue([&] { return (calendario = f->findChild<SelectorFecha*>()) && calendario->isVisible(); }));
    avanzar(200ms);
    const QDate hoy = reloj().ahora().toLocalTime().date();
    EXPECT_EQ(calendario->calendario()->selectedDate(), hoy);
    tecla(Qt::Key_Right);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return !f->texto(u"e_fecha"_s).isEmpty(); }));
    EXPECT_EQ(f->texto(u"e_fecha"_s), TextoFechaHora::deFecha(hoy.addDays(1)));
    asentar();

    clic(entrada(u"e_descripcion"_s));
    teclear(u"Cambio del presostato"_s);
    tecla(Qt::Key_Return);
    teclear(u"y recarga de gas"_s);
    EXPECT_EQ(f->texto(u"e_descripcion"_s), u"Cambio del presostato\ny recarga de gas"_s);
    comprobarFotograma(u"datos"_s);
    captura(u"datos"_s);

    // La firma: dibujar con el botón pulsado; mientras, la rueda no desplaza el formulario.
    CampoFirma* pad = f->padFirma(u"e_firma"_s);
    ASSERT_TRUE(pad);
    hastaVer(pad);
    const auto dibujar = [&](bool conRueda) {
        QWindow* v = pad->window()->windowHandle();
        const QRect r = pad->capa()->rect();
        const QPoint a = pad->capa()->mapTo(pad->window(), QPoint(r.width() / 5, r.height() / 2));
        QTest::mouseMove(v, a);
        avanzar(32ms);
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, a);
        EXPECT_TRUE(firmaActivaGlobal().valor());
        const int antes = barra->value();
        for (int i = 1; i <= 16; ++i) {
            QTest::mouseMove(v, a + QPoint(i * r.width() / 30, (i % 4 < 2 ? -1 : 1) * r.height() / 6));
            avanzar(16ms);
            if (conRueda && i == 8) {
                muesca(a + QPoint(i * r.width() / 30, 0));
                muesca(a + QPoint(i * r.width() / 30, 0));
                EXPECT_EQ(barra->value(), antes) << "el formulario se desplaza bajo la firma";
            }
        }
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, a + QPoint(16 * r.width() / 30, 0));
        avanzar(32ms);
        EXPECT_FALSE(firmaActivaGlobal().valor());
        EXPECT_EQ(barra->value(), antes);
    };
    dibujar(true);
    asentar();
    EXPECT_EQ(pad->estado(), CampoFirma::Estado::dibujado);
    comprobarFotograma(u"firmaDibujada"_s);
    captura(u"firmaDibujada"_s);
    clic(pad->botonLimpiar());
    asentar();
    EXPECT_EQ(pad->estado(), CampoFirma::Estado::vacio);
    dibujar(false);
    clic(pad->botonGuardar());
    asentar();
    EXPECT_EQ(pad->estado(), CampoFirma::Estado::guardado);
    EXPECT_FALSE(f->firma(u"e_firma"_s).isEmpty());
    comprobarFotograma(u"firmaGuardada"_s);
    captura(u"firmaGuardada"_s);

    // La hora de su selector de 24 horas.
    QWidget* hora = entrada(u"e_hora"_s);
    hastaVer(hora);
    clic(hora);
    SelectorHora* selectorHora = nullptr;
    ASSERT_TRUE(esperarQue(
        [&] { return (selectorHora = f->findChild<SelectorHora*>()) && selectorHora->isVisible(); }));
    avanzar(200ms);
    teclear(u"17"_s);
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"05"_s);
    clic(selectorHora->aceptar());
    ASSERT_TRUE(esperarQue([&] { return !f->texto(u"e_hora"_s).isEmpty(); }));
    EXPECT_EQ(f->texto(u"e_hora"_s), u"17:05"_s);

    // El interruptor, el desplegable y un archivo.
    QWidget* fila = f->campo(u"e_revisado"_s)->findChild<QWidget*>(u"filaInterruptor"_s);
    hastaVer(fila);
    clic(fila);
    EXPECT_TRUE(f->interruptor(u"e_revisado"_s));
    auto* lista = qobject_cast<QComboBox*>(entrada(u"e_estado"_s));
    ASSERT_TRUE(lista);
    hastaVer(lista);
    clic(lista);
    avanzar(300ms);
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return f->opcion(u"e_estado"_s).has_value(); }));
    asentar();

    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(u"presostato.jpg"_s);
    {
        QFile foto(ruta);
        ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
        foto.write(QByteArray(2048, 'x'));
    }
    auto* elegir = f->campo(u"e_adjunto"_s)->findChild<QPushButton*>(u"elegirArchivos"_s);
    hastaVer(elegir);
    clic(elegir);
    ASSERT_TRUE(esperarQue([&] { return f->dialogoArchivos() && f->dialogoArchivos()->isVisible(); }));
    avanzar(300ms);
    auto* nombre = f->dialogoArchivos()->findChild<QLineEdit*>(u"fileNameEdit"_s);
    ASSERT_TRUE(nombre);
    clic(nombre);
    teclear(ruta);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return f->archivos(u"e_adjunto"_s).size() == 1; }));
    asentar();
    QLabel* cuenta = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        return f->campo(u"e_adjunto"_s) &&
               (cuenta = f->campo(u"e_adjunto"_s)->findChild<QLabel*>(u"cuentaArchivos"_s)) != nullptr;
    }));
    hastaVer(cuenta);
    EXPECT_EQ(cuenta->text(), u"1 archivo seleccionado"_s);
    comprobarFotograma(u"archivo"_s);
    captura(u"archivo"_s);

    // Un formulario de dos partes: el receptor, buscado en mayúsculas y elegido.
    clic(p->panel()->cajaBusqueda());
    teclear(u"GARANT"_s);
    ASSERT_TRUE(esperarQue([&] { return p->panel()->tiles().size() == 1; }));
    asentar();
    clic(p->panel()->tiles().front());
    ASSERT_TRUE(esperarQue([&] {
        f = p->findChild<FormularioDinamico*>();
        return f && f->formulario().id == u"garantias"_s && !f->cargandoCandidatos() &&
               !f->candidatos().isEmpty();
    }));
    asentar();
    EXPECT_TRUE(conTexto(u"Lo rellenará el receptor"_s));
    EXPECT_EQ(f->botonEnviar()->text(), u"Enviar al receptor"_s);
    clic(f->selectorReceptor()->cajaBusqueda());
    teclear(u"TECNICO"_s);
    asentar();
    QStringList filas = f->selectorReceptor()->filas();
    ASSERT_EQ(filas.size(), 1);
    clic(f->selectorReceptor()->findChild<QWidget*>(u"candidato_"_s + filas.first()));
    asentar();
    ASSERT_TRUE(f->receptor());
    EXPECT_EQ(f->receptor()->email, u"tecnico@velmora.test"_s);
    comprobarFotograma(u"receptor"_s);
    captura(u"receptor"_s);
}

// Escribe en "Repuestos", se va a otro formulario y a otra pestaña, y al volver el formulario trae lo escrito
// con el aviso "Borrador recuperado". Con el procesado del devstack fallando envía con dos fotos elegidas en
// el diálogo: el botón cuenta las subidas, la fila queda en "error" y el botón pasa a "Reintentar envío" con
// su aviso. Con el procesado de vuelta, el reintento va a la misma fila y el formulario queda vacío.
TEST_F(ServicioTecnico, BorradorYEnvioConReintento)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar("DELETE FROM devstack.fallos_funciones");
    bd.ejecutar("DELETE FROM public.formularios_respuestas WHERE formulario_id = 'repuestos'");
    ServicioTecnicoScreen* p = entrar(QSize(1280, 800));
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->dosPaneles());
    // La pestaña que se ve (al volver a ella es otra pantalla), con sus formularios cargados.
    const auto pantalla = [&] {
        ServicioTecnicoScreen* vista = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            vista = nullptr;
            for (auto* s : ventana()->findChildren<ServicioTecnicoScreen*>())
                if (Recorrido::seVe(s))
                    vista = s;
            return vista && !vista->controlador()->cargando() &&
                   vista->controlador()->formularios().size() == 8;
        }));
        asentar();
        return vista;
    };
    const auto elegir = [&](const QString& busqueda, const QString& id) {
        clic(p->panel()->cajaBusqueda());
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclear(busqueda);
        ASSERT_TRUE(esperarQue([&] { return p->panel()->tiles().size() == 1; }));
        asentar();
        clic(p->panel()->tiles().front());
        ASSERT_TRUE(esperarQue([&] {
            auto* f = p->findChild<FormularioDinamico*>();
            return f && f->formulario().id == id;
        }));
        asentar();
    };
    const auto entrada = [&](const QString& id) {
        auto* f = p->findChild<FormularioDinamico*>();
        QWidget* c = f ? f->campo(id) : nullptr;
        return c ? c->findChild<QWidget*>(u"entrada"_s) : nullptr;
    };

    elegir(u"REPUESTOS"_s, u"repuestos"_s);
    auto* f = p->findChild<FormularioDinamico*>();
    ASSERT_TRUE(f->avisoBorrador()->isHidden());
    clic(entrada(u"e_pieza"_s));
    teclear(u"Compresor 2 CV"_s);
    avanzar(700ms);

    // Otro formulario, otra pestaña y de vuelta: el borrador vuelve con su aviso.
    elegir(u"PUESTA"_s, u"puesta_en_marcha"_s);
    irAPestana(u"Inicio"_s);
    asentar();
    irAPestana(u"Servicio Técnico"_s);
    p = pantalla();
    ASSERT_TRUE(p);
    elegir(u"REPUESTOS"_s, u"repuestos"_s);
    f = p->findChild<FormularioDinamico*>();
    EXPECT_EQ(f->texto(u"e_pieza"_s), u"Compresor 2 CV"_s);
    ASSERT_TRUE(conTexto(u"Borrador recuperado · hace un momento"_s));
    EXPECT_TRUE(conTexto(u"Adjuntos y firmas no se guardan en el borrador: vuelve a añadirlos."_s));
    comprobarFotograma(u"borradorRecuperado"_s);
    captura(u"borradorRecuperado"_s);

    // Dos fotos por el diálogo de archivos.
    QTemporaryDir carpeta;
    for (const QString& nombre : {u"pieza1.jpg"_s, u"pieza2.jpg"_s}) {
        QFile foto(carpeta.filePath(nombre));
        ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
        foto.write(QByteArray(4096, 'p'));
    }
    clic(f->campo(u"e_foto"_s)->findChild<QPushButton*>(u"elegirArchivos"_s));
    ASSERT_TRUE(esperarQue([&] { return f->dialogoArchivos() && f->dialogoArchivos()->isVisible(); }));
    avanzar(300ms);
    auto* nombre = f->dialogoArchivos()->findChild<QLineEdit*>(u"fileNameEdit"_s);
    ASSERT_TRUE(nombre);
    clic(nombre);
    teclear(carpeta.path() + u"/"_s);
    tecla(Qt::Key_Return);
    avanzar(300ms);
    clic(nombre);
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"\"pieza1.jpg\" \"pieza2.jpg\""_s);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return f->archivos(u"e_foto"_s).size() == 2; }));
    asentar();

    // El procesado falla: la cuenta de las subidas, y luego el botón de reintentar con su aviso.
    bd.ejecutar("INSERT INTO devstack.fallos_funciones VALUES ('procesar-formulario')");
    QStringList textos;
    QObject::connect(f, &FormularioDinamico::botonCambiado, f, [&] {
        if (!textos.isEmpty() && textos.back() == f->labelBoton())
            return;
        textos << f->labelBoton();
        // El envío a medias, con la cuenta en el botón.
        if (f->labelBoton() == u"Subiendo adjuntos 1/2…"_s) {
            f->botonEnviar()->repaint();
            captura(u"subiendo"_s);
        }
    });
    clic(f->botonEnviar());
    ASSERT_TRUE(esperarQue([&] { return !f->enviando() && f->respuestaFallida(); }));
    EXPECT_TRUE(textos.contains(u"Subiendo adjuntos 0/2…"_s)) << textos.join(u" | "_s).toStdString();
    EXPECT_TRUE(textos.contains(u"Subiendo adjuntos 2/2…"_s)) << textos.join(u" | "_s).toStdString();
    asentar();
    EXPECT_EQ(f->botonEnviar()->text(), u"Reintentar envío"_s);
    EXPECT_TRUE(conTexto(u"El último envío no llegó a completarse"_s));
    const auto filas = [&] {
        return bd.consultar("SELECT id, estado_envio FROM public.formularios_respuestas "
                            "WHERE formulario_id = 'repuestos' ORDER BY created_at");
    };
    auto r = filas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][1], "error");
    EXPECT_EQ(f->respuestaFallida(), QString::fromStdString(r[0][0]));
    captura(u"reintentar"_s);
    // Los mensajes se van solos; el fotograma, con el formulario quieto.
    avanzar(5000ms);
    asentar();
    comprobarFotograma(u"reintentar"_s);

    bd.ejecutar("DELETE FROM devstack.fallos_funciones");
    clic(f->botonEnviar());
    ASSERT_TRUE(esperarQue([&] { return !f->enviando() && !f->respuestaFallida(); }));
    asentar();
    r = filas();
    ASSERT_EQ(r.size(), 1u) << "el reintento va a la misma fila";
    EXPECT_EQ(r[0][1], "completado");
    EXPECT_TRUE(conTexto(u"Formulario enviado correctamente."_s));
    EXPECT_EQ(f->texto(u"e_pieza"_s), QString());
    EXPECT_TRUE(f->archivos(u"e_foto"_s).isEmpty());
    EXPECT_EQ(f->botonEnviar()->text(), u"Enviar formulario"_s);
    captura(u"enviado"_s);
}

} // namespace ServicioTecnicoRecorridoTest
