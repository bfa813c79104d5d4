// Las preferencias de avisos en manos de una persona: con "Mis Instalaciones" a la vista y un aviso sin leer,
// abre el centro de avisos con la campana y de ahí sus preferencias; elige otra gravedad, enciende "No
// molestar" y cambia la hora de inicio con el teclado, silencia dos instalaciones con el selector (una
// buscándola), se manda la notificación de prueba, cambia algo y cierra en el acto; al abrirlas otra vez todo
// sigue ahí.

#include "ApoyoGestor.h"
#include "Fotogramas.h"

#include "Main/Notificaciones/CampanaNotificaciones.h"
#include "Main/Notificaciones/CentroAvisos.h"
#include "Main/Notificaciones/NotificacionesServicio.h"
#include "Main/Notificaciones/PickerInstalacion.h"
#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"
#include "Main/Notificaciones/PreferenciasAvisosController.h"
#include "Main/Notificaciones/PreferenciasAvisosScreen.h"

#include "BaseDatosPrueba.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTimeEdit>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PreferenciasAvisosRecorridoTest {

class PreferenciasAvisos : public RecorridoGestor
{
protected:
    static std::string idDe(const QString& correo)
    {
        const auto filas = BaseDatosPrueba::instancia().consultar(
            "SELECT id FROM auth.users WHERE email = $1", {correo.toStdString()});
        return filas.empty() ? std::string() : filas[0][0];
    }
    CampanaNotificaciones* campana() const
    {
        for (auto* c : ventana()->findChildren<CampanaNotificaciones*>())
            if (c->estadoVisible() == u"con-avisos"_s && Recorrido::seVe(c))
                return c;
        return nullptr;
    }
    CentroAvisos* centro() const
    {
        auto* c = ventana()->findChild<CentroAvisos*>();
        return c && Recorrido::seVe(c) ? c : nullptr;
    }
    PreferenciasAvisosScreen* preferencias() const
    {
        auto* p = ventana()->findChild<PreferenciasAvisosScreen*>();
        return p && p->isVisible() ? p : nullptr;
    }
    PickerInstalacion* selector() const
    {
        auto* p = ventana()->findChild<PickerInstalacion*>();
        return p && p->isVisible() && !p->cargando() ? p : nullptr;
    }
    // La campana, el centro y su botón de preferencias, hasta ver las preferencias cargadas.
    void abrirPreferencias()
    {
        ASSERT_TRUE(esperarQue([&] { return campana() != nullptr; })) << "sin campana";
        clic(campana());
        ASSERT_TRUE(esperarQue([&] { return centro() != nullptr; })) << "no se abre el centro de avisos";
        asentar();
        clic(centro()->botonPreferencias());
        ASSERT_TRUE(esperarQue([&] { return centro() == nullptr; })) << "el centro no se cierra";
        ASSERT_TRUE(esperarQue([&] { return preferencias() && preferencias()->controlador()->registro(); }))
            << "no se abren las preferencias";
        asentar();
    }
    // Lo guardado del usuario: gravedades, desde, hasta, silenciadas, avisar resueltas.
    std::vector<std::string> guardado(const std::string& usuario) const
    {
        const auto f = BaseDatosPrueba::instancia().consultar(
            "SELECT coalesce(array_to_string(severidades, ','), '-'), coalesce(silencio_desde, '-'), "
            "coalesce(silencio_hasta, '-'), array_to_string(instalaciones_silenciadas, ','), "
            "avisar_resueltas::text FROM public.preferencias_notificaciones WHERE usuario_id = $1::uuid",
            {usuario});
        return f.empty() ? std::vector<std::string>{} : f[0];
    }
    // Una muesca de rueda sobre el punto del widget: como la del sistema, va a lo que está bajo el puntero y
    // sube por sus padres hasta que uno la acepta (un evento enviado a mano no sube solo).
    void ruedaSubiendo(QWidget* w, QPoint punto, int sentido)
    {
        QWidget* v = w->window();
        const QPoint enVentana = w->mapTo(v, punto);
        QTest::mouseMove(v->windowHandle(), enVentana);
        avanzar(48ms);
        QWidget* bajo = v->childAt(enVentana);
        ASSERT_TRUE(bajo) << "nada bajo el puntero para la rueda";
        for (QWidget* destino = bajo; destino; destino = destino->parentWidget()) {
            QWheelEvent evento(destino->mapFrom(v, QPointF(enVentana)), v->mapToGlobal(QPointF(enVentana)),
                               QPoint(), QPoint(0, sentido > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
            evento.ignore();
            QApplication::sendEvent(destino, &evento);
            if (evento.isAccepted() || destino->isWindow())
                break;
        }
        avanzar(96ms);
    }
    // Lleva `w` a la vista con la rueda sobre la lista de las preferencias, como una persona.
    void alaVista(QWidget* w)
    {
        auto* lista = ventana()->findChild<QScrollArea*>(u"listaPreferencias"_s);
        ASSERT_TRUE(lista && w);
        const QPoint centro = lista->viewport()->rect().center();
        const QRect visible(lista->viewport()->mapTo(ventana(), QPoint(0, 0)), lista->viewport()->size());
        for (int i = 0;
             i < 40 && !(Recorrido::seVe(w) && visible.contains(w->mapTo(ventana(), w->rect().center())));
             ++i) {
            const int arriba = w->mapTo(ventana(), w->rect().center()).y() < visible.center().y() ? 1 : -1;
            ruedaSubiendo(lista->viewport(), centro, arriba);
        }
        ASSERT_TRUE(Recorrido::seVe(w)) << "no se llega a ver " << w->metaObject()->className();
        asentar();
    }
    // Abre el selector, busca (si se da) y elige la instalación de ese nombre.
    void silenciar(const QString& busqueda, const QString& nombre)
    {
        clic(preferencias()->botonSilenciar());
        ASSERT_TRUE(esperarQue([&] { return selector() != nullptr; })) << "no se abre el selector";
        asentar();
        ASSERT_TRUE(selector()->busqueda()->hasFocus()) << "la búsqueda no tiene el foco";
        if (!busqueda.isEmpty()) {
            teclear(busqueda);
            asentar();
        }
        QWidget* fila = conTexto(nombre, selector());
        ASSERT_TRUE(fila) << "no se ofrece " << nombre.toStdString();
        clic(fila);
        ASSERT_TRUE(esperarQue([&] {
            auto* s = ventana()->findChild<PickerInstalacion*>();
            return s == nullptr || !s->isVisible();
        }));
        asentar();
    }
};

TEST_F(PreferenciasAvisos, DesdeElCentroEligeSilenciaPruebaYCierraEnElActoConTodoGuardado)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    const std::string usuario = idDe(Recorrido::administrador().correo);
    ASSERT_FALSE(usuario.empty());
    BaseDatosPrueba::instancia().consultar(
        "DELETE FROM public.preferencias_notificaciones WHERE usuario_id = $1::uuid RETURNING usuario_id",
        {usuario});
    ASSERT_TRUE(esperarQue([&] { return NotificacionesServicio::instancia().escuchando(); }));
    BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.notificaciones (usuario_id, tipo, severidad, datos) VALUES ($1::uuid, 'alarma', "
        "'high', jsonb_build_object('encabezado', 'Alarma alta', 'instalacion', 'Cámaras Puerto', 'lineas', "
        "jsonb_build_array('Cámara 2 · 6 °C'))) RETURNING id",
        {usuario});

    ASSERT_NO_FATAL_FAILURE(abrirPreferencias());
    PreferenciasAvisosScreen* p = preferencias();
    EXPECT_EQ(p->subtituloActual(), u"Qué avisos recibes y cuándo"_s);
    ASSERT_EQ(p->chips().size(), 5) << "el administrador puede recibir las cinco";
    comprobarFotograma(u"abiertas"_s);
    captura(u"abiertas"_s);

    // Otra gravedad: "Alta" además de "Crítica".
    ChipSeveridad* alta = p->chips()[1];
    EXPECT_FALSE(alta->elegido());
    clic(alta);
    EXPECT_TRUE(alta->elegido());
    EXPECT_EQ(p->subtituloActual(), u"Guardando…"_s);
    ASSERT_TRUE(esperarQue([&] { return guardado(usuario).size() == 5; })) << "no se guarda la gravedad";
    ASSERT_TRUE(esperarQue([&] { return p->subtituloActual() == u"Cambios guardados"_s; }));
    EXPECT_EQ(guardado(usuario)[0], "critical,high");

    // "No molestar": 22:00 a 07:00, y la hora de inicio cambiada con el teclado a las 23:30.
    ASSERT_NO_FATAL_FAILURE(alaVista(p->interruptor(u"noMolestar"_s)->interruptor()));
    clic(p->interruptor(u"noMolestar"_s)->interruptor());
    asentar();
    ASSERT_NO_FATAL_FAILURE(alaVista(p->horaDesde()));
    EXPECT_EQ(p->horaDesde()->hora(), QTime(22, 0));
    EXPECT_EQ(p->horaHasta()->hora(), QTime(7, 0));
    clic(p->horaDesde());
    asentar();
    auto* campo = ventana()->findChild<QTimeEdit*>(u"campoHora"_s);
    ASSERT_TRUE(campo && campo->isVisible());
    // El foco llega cuando el servidor X activa la ventana emergente, a su paso, no al del reloj del
    // proyecto.
    ASSERT_TRUE(esperarQue([&] { return campo->hasFocus(); })) << "el campo de la hora no toma el foco";
    teclear(u"23"_s);
    // Con las horas completas el campo puede pasar solo a los minutos; si no, el tabulador los marca.
    if (campo->currentSection() == QDateTimeEdit::HourSection)
        tecla(Qt::Key_Tab);
    ASSERT_EQ(campo->currentSection(), QDateTimeEdit::MinuteSection);
    teclear(u"30"_s);
    asentar();
    comprobarFotograma(u"hora"_s);
    EXPECT_EQ(campo->time(), QTime(23, 30));
    clicEn(u"Aceptar"_s);
    ASSERT_TRUE(esperarQue([&] {
        auto* c = ventana()->findChild<QTimeEdit*>(u"campoHora"_s);
        return c == nullptr || !c->isVisible();
    })) << "el diálogo de la hora no se cierra";
    asentar();
    EXPECT_EQ(p->horaDesde()->hora(), QTime(23, 30));

    // Dos instalaciones silenciadas: una buscándola sin mayúsculas y con blancos, otra de la lista.
    ASSERT_NO_FATAL_FAILURE(alaVista(p->botonSilenciar()));
    ASSERT_NO_FATAL_FAILURE(silenciar(u"  SUPERMER"_s, u"Supermercado Centro"_s));
    ASSERT_NO_FATAL_FAILURE(alaVista(p->botonSilenciar()));
    clic(p->botonSilenciar());
    ASSERT_TRUE(esperarQue([&] { return selector() != nullptr; }));
    asentar();
    EXPECT_EQ(selector()->fila(1), nullptr) << "la ya silenciada se sigue ofreciendo";
    teclear(u"puerto"_s);
    asentar();
    ASSERT_EQ(selector()->visibles().size(), 1);
    comprobarFotograma(u"selector"_s);
    captura(u"selector_busqueda"_s);
    clic(conTexto(u"Cámaras Puerto"_s, selector()));
    ASSERT_TRUE(esperarQue([&] {
        auto* s = ventana()->findChild<PickerInstalacion*>();
        return s == nullptr || !s->isVisible();
    }));
    asentar();
    ASSERT_TRUE(esperarQue([&] { return p->findChild<QWidget*>(u"silenciada-2"_s) != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(alaVista(p->findChild<QWidget*>(u"silenciada-2"_s)));
    EXPECT_TRUE(conTexto(u"Supermercado Centro"_s, p));
    EXPECT_TRUE(conTexto(u"Cámaras Puerto"_s, p));
    EXPECT_TRUE(Recorrido::seVe(p->horaDesde())) << "las horas y las silenciadas no se ven juntas";
    ASSERT_TRUE(esperarQue([&] {
        const auto g = guardado(usuario);
        return g.size() == 5 && g[3] == "1,2";
    })) << "no se guardan las silenciadas";
    EXPECT_EQ(guardado(usuario)[1], "23:30");
    EXPECT_EQ(guardado(usuario)[2], "07:00");
    asentar();
    comprobarFotograma(u"silencio_y_silenciadas"_s);
    captura(u"silencio_y_silenciadas"_s);

    // La notificación de prueba, con su frase debajo del botón.
    ASSERT_NO_FATAL_FAILURE(alaVista(p->botonPrueba()));
    clic(p->botonPrueba());
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->resultadoPrueba().has_value(); }))
        << "la prueba no contesta";
    asentar();
    EXPECT_TRUE(p->resultadoPrueba()->isVisible());
    EXPECT_TRUE(p->resultadoPrueba()->text().startsWith(u"Aviso creado."_s))
        << p->resultadoPrueba()->text().toStdString();
    comprobarFotograma(u"prueba"_s);
    captura(u"prueba"_s);

    // Un cambio y, sin esperar nada, cerrar.
    ASSERT_NO_FATAL_FAILURE(alaVista(p->interruptor(u"resueltas"_s)->interruptor()));
    clic(p->interruptor(u"resueltas"_s)->interruptor());
    tecla(Qt::Key_Escape);
    ASSERT_TRUE(esperarQue([&] { return preferencias() == nullptr; })) << "las preferencias no se cierran";
    ASSERT_TRUE(esperarQue([&] {
        const auto g = guardado(usuario);
        return g.size() == 5 && g[4] == "true";
    })) << "el cambio hecho al cerrar se perdió";
    asentar();

    // Abiertas otra vez, todo sigue.
    ASSERT_NO_FATAL_FAILURE(abrirPreferencias());
    p = preferencias();
    EXPECT_TRUE(p->interruptor(u"resueltas"_s)->valor());
    EXPECT_TRUE(p->chips()[0]->elegido());
    EXPECT_TRUE(p->chips()[1]->elegido());
    EXPECT_FALSE(p->chips()[2]->elegido());
    EXPECT_TRUE(p->interruptor(u"noMolestar"_s)->valor());
    EXPECT_EQ(p->horaDesde()->hora(), QTime(23, 30));
    ASSERT_TRUE(esperarQue([&] { return p->findChild<QWidget*>(u"silenciada-2"_s) != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(alaVista(p->findChild<QWidget*>(u"silenciada-2"_s)));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Supermercado Centro"_s, p) != nullptr; }))
        << "sin el nombre de la silenciada";
    EXPECT_TRUE(conTexto(u"Cámaras Puerto"_s, p));
    asentar();
    comprobarFotograma(u"reabiertas"_s);
    captura(u"reabiertas"_s);
    tecla(Qt::Key_Escape);
    ASSERT_TRUE(esperarQue([&] { return preferencias() == nullptr; }));
    asentar();

    // Desde los ajustes de la cuenta, su tarjeta "Notificaciones" las abre también.
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Ajustes"_s));
    QWidget* tarjeta = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (tarjeta = llamado(u"tarjetaNotificaciones"_s)) != nullptr; }));
    asentar();
    moverA(tarjeta);
    asentar();
    comprobarFotograma(u"ajustes"_s);
    captura(u"ajustes"_s);
    clic(tarjeta);
    ASSERT_TRUE(esperarQue([&] { return preferencias() && preferencias()->controlador()->registro(); }))
        << "la tarjeta de los ajustes no abre las preferencias";
    asentar();
    EXPECT_TRUE(preferencias()->interruptor(u"resueltas"_s)->valor());
    tecla(Qt::Key_Escape);
    ASSERT_TRUE(esperarQue([&] { return preferencias() == nullptr; }));
    asentar();
}

} // namespace PreferenciasAvisosRecorridoTest
