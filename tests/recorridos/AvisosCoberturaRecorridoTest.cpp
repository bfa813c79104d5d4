// Los avisos de cambio de cobertura en manos de una persona, por su camino de verdad: la aplicación entera
// contra el devstack de las pruebas con los datos de la demostración. El administrador entra en
// "Planificación", ve la campana con su cuenta, la pulsa y le entran los avisos bajo la barra de la pestaña;
// confirma un cambio, que sale de la lista y queda guardado; abre "Avisos por email", cambia el intervalo a
// 7 días, añade una dirección, la misma otra vez se rechaza, envía el resumen ahora (un correo en el buzón,
// sin la instalación ya vista) y quita la dirección; de vuelta en la pestaña, la campana cuenta uno menos. Un
// técnico abre sus avisos sin el botón del correo y los confirma todos hasta "Todo al día". Con las
// animaciones puestas, el ratón y el teclado de verdad y la comprobación de que lo que enseña la ventana es
// lo que pinta de nuevo el mismo estado, también a media animación.

#include "Recorrido.h"

#include "BaseDatosPrueba.h"

#include "Kit/Efectos/AparicionSuave.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Compartido/Tarjeta.h"
#include "Main/Navegacion/Pestanas/Instalaciones/InstalacionesScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/NotificacionesConfigDialog.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/NotificationScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/PiezasPlanificacion.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/PlanificacionController.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace AvisosCoberturaRecorridoTest {

using Filas = std::vector<std::vector<std::string>>;

class AvisosCoberturaRecorrido : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        Recorrido::Prueba::SetUp();
        // Lo que el recorrido cambia vuelve a como lo dejó la demostración: los acuses de cada instalación
        // y la fila del resumen (las demás pruebas del proceso cuentan con ellos).
        _acuses = sql("SELECT id::text, garantiaanterior::text, mantenimientoanterior::text "
                      "FROM public.instalaciones");
        _config = sql("SELECT intervalo_horas::text, coalesce(ultimo_envio::text, '') "
                      "FROM public.planificacion_notif_config WHERE id = 1");
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.planificacion_notif_emails; "
                                              "DELETE FROM devstack.buzon_salida");
    }

    void TearDown() override
    {
        Recorrido::Prueba::TearDown();
        for (const auto& f : _acuses)
            sql("UPDATE public.instalaciones SET garantiaanterior = nullif($2, '')::boolean, "
                "mantenimientoanterior = nullif($3, '')::boolean WHERE id = $1::bigint RETURNING id",
                f);
        if (!_config.empty())
            sql("UPDATE public.planificacion_notif_config SET intervalo_horas = $1::integer, "
                "ultimo_envio = nullif($2, '')::timestamptz WHERE id = 1 RETURNING id",
                _config[0]);
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.planificacion_notif_emails; "
                                              "DELETE FROM devstack.buzon_salida");
    }

    static Filas sql(const std::string& consulta, const std::vector<std::string>& parametros = {})
    {
        return BaseDatosPrueba::instancia().consultar(consulta, parametros);
    }

    InstalacionesScreen* pestana() const
    {
        for (auto* p : ventana()->findChildren<InstalacionesScreen*>())
            if (p->isVisible())
                return p;
        return nullptr;
    }

    void entrar(const Recorrido::Cuenta& cuenta)
    {
        ASSERT_NO_FATAL_FAILURE(iniciarSesion(cuenta));
        ASSERT_NO_FATAL_FAILURE(irAPestana(u"Planificación"_s));
        ASSERT_TRUE(esperarQue([&] { return pestana() && !pestana()->controlador()->cargando(); }))
            << "la pestaña no carga";
        asentar();
    }

    // Pulsa la campana y espera los avisos en la capa de la pestaña.
    NotificationScreen* abrirAvisos()
    {
        auto* p = pestana();
        clic(p->botonNotificaciones());
        if (!esperarQue(
                [&] { return p->overlay() == InstalacionesScreen::OverlayPantalla::notificaciones; })) {
            ADD_FAILURE() << "la campana no abre los avisos";
            return nullptr;
        }
        return qobject_cast<NotificationScreen*>(p->pantallaOverlay());
    }

    // Los cambios sin ver que la pestaña tiene cargados.
    qsizetype cambiosCargados() const
    {
        qsizetype n = 0;
        for (const Tarjeta& t : pestana()->controlador()->todas())
            n += t.cambioEstado();
        return n;
    }

    NotificacionesConfigDialog* configuracion() const
    {
        for (auto* d : ventana()->findChildren<NotificacionesConfigDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w :
             ventana()->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        return textos;
    }

    // El primer botón de ese nombre que se ve dentro de `dentro`.
    template <typename W = QPushButton> W* visible(QWidget* dentro, const QString& nombre) const
    {
        for (auto* w : dentro->findChildren<W*>(nombre))
            if (Recorrido::seVe(w))
                return w;
        return nullptr;
    }

    Filas _acuses;
    Filas _config;
};

TEST_F(AvisosCoberturaRecorrido, DesdeLaCampanaConfirmaUnCambioYAjustaElResumenPorCorreo)
{
    ASSERT_NO_FATAL_FAILURE(entrar(Recorrido::administrador()));
    auto* p = pestana();
    const qsizetype cambios = cambiosCargados();
    ASSERT_GE(cambios, 2) << "la demostración trae cambios sin ver";
    EXPECT_EQ(p->insignia()->cuenta(), cambios);
    EXPECT_TRUE(Recorrido::seVe(p->insignia()));
    // Con el puntero encima, la insignia se despliega con la cuenta.
    moverA(p->botonNotificaciones());
    asentar();
    EXPECT_EQ(p->insignia()->despliegue(), 1.0);
    EXPECT_EQ(p->insignia()->texto(), QString::number(cambios));
    comprobarFotograma(u"campana"_s);
    captura(u"campana"_s);

    // La campana: los avisos entran bajo la barra, las tarjetas una tras otra.
    NotificationScreen* avisos = abrirAvisos();
    ASSERT_TRUE(avisos);
    EXPECT_EQ(p->barra()->etiquetaTitulo()->text(), u"Notificaciones"_s);
    const auto entradas = avisos->findChildren<AparicionSuave*>();
    ASSERT_EQ(entradas.size(), cambios);
    EXPECT_LT(entradas.last()->progreso(), 1.0) << "la última tarjeta aún no ha acabado de entrar";
    comprobarFotograma(u"avisos_entrando"_s);
    asentar();
    for (auto* e : entradas)
        EXPECT_EQ(e->progreso(), 1.0);
    EXPECT_EQ(avisos->findChild<QLabel*>(u"cuentaAvisos"_s)->text(),
              NotificationScreen::textoCuenta(cambios));
    EXPECT_TRUE(Recorrido::seVe(avisos->findChild<QPushButton*>(u"avisosPorEmail"_s)));
    comprobarFotograma(u"avisos"_s);
    captura(u"avisos"_s);

    // Confirmar el primero: sale de la lista cruzándose con la que queda, y su fila guarda lo visto.
    const Tarjeta primera = avisos->tarjetasCambio().first();
    clic(visible(avisos, u"marcarVisto"_s));
    ASSERT_TRUE(esperarQue([&] { return avisos->tarjetasCambio().size() == cambios - 1; }));
    comprobarFotograma(u"confirmando"_s);
    asentar();
    EXPECT_FALSE(avisos->animando());
    EXPECT_EQ(avisos->findChild<QLabel*>(u"cuentaAvisos"_s)->text(),
              NotificationScreen::textoCuenta(cambios - 1));
    EXPECT_FALSE(primera.cambioEstado()) << "el acuse es del registro que tiene la pestaña";
    for (const auto* n : avisos->findChildren<QWidget*>(u"nombreAviso"_s))
        EXPECT_NE(Recorrido::textoDe(n), primera.nombre()) << "la confirmada sigue en la lista";
    EXPECT_EQ(sql("SELECT garantiaanterior::text, mantenimientoanterior::text FROM public.instalaciones "
                  "WHERE id = $1",
                  {std::to_string(*primera.id())}),
              (Filas{{primera.garantiaanterior() ? "true" : "false",
                      primera.mantenimientoanterior() ? "true" : "false"}}));
    comprobarFotograma(u"confirmado"_s);

    // El diálogo del resumen, sobre la barrera.
    clic(avisos->findChild<QPushButton*>(u"avisosPorEmail"_s));
    ASSERT_TRUE(esperarQue([this] { return configuracion() && !configuracion()->cargando(); }));
    asentar();
    auto* d = configuracion();
    auto* dias = d->findChild<QLineEdit*>(u"campoDias"_s);
    EXPECT_EQ(dias->text(),
              QString::number(NotificacionesConfigDialog::diasDeHoras(std::stoll(_config[0][0]))));
    comprobarFotograma(u"configuracion"_s);
    captura(u"configuracion"_s);

    clic(dias);
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"7"_s);
    clic(d->findChild<QPushButton*>(u"guardarIntervalo"_s));
    ASSERT_TRUE(esperarQue([&] { return !d->guardando() && d->intervaloHoras() == 168; }));
    EXPECT_TRUE(mensajes().contains(u"Intervalo actualizado"_s)) << mensajes().join(u" | "_s).toStdString();
    EXPECT_EQ(sql("SELECT intervalo_horas::text FROM public.planificacion_notif_config"), (Filas{{"168"}}));

    auto* correo = d->findChild<QLineEdit*>(u"campoCorreo"_s);
    clic(correo);
    teclear(u"ana@velmora.test"_s);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return !d->anadiendo() && d->destinatarios().size() == 1; }));
    EXPECT_TRUE(correo->text().isEmpty());
    asentar();
    clic(correo);
    teclear(u"ana@velmora.test"_s);
    clic(d->findChild<QPushButton*>(u"anadirCorreo"_s));
    ASSERT_TRUE(esperarQue(
        [&] { return !d->anadiendo() && mensajes().contains(u"No se pudo añadir (¿ya existe?)"_s); }));
    EXPECT_EQ(d->destinatarios().size(), 1);
    EXPECT_EQ(correo->text(), u"ana@velmora.test"_s) << "el campo guarda lo escrito";
    EXPECT_EQ(sql("SELECT email FROM public.planificacion_notif_emails"), (Filas{{"ana@velmora.test"}}));
    asentar();
    comprobarFotograma(u"destinatario"_s);
    captura(u"destinatario"_s);

    clic(d->findChild<QPushButton*>(u"enviarAhora"_s));
    ASSERT_TRUE(esperarQue([&] { return !d->enviando(); }));
    const auto buzon = sql("SELECT destinatario, cuerpo FROM devstack.buzon_salida");
    ASSERT_EQ(buzon.size(), 1u);
    EXPECT_EQ(buzon[0][0], "ana@velmora.test");
    EXPECT_EQ(buzon[0][1].find(primera.nombre().toStdString()), std::string::npos) << "ya está vista";
    EXPECT_NE(buzon[0][1].find(avisos->tarjetasCambio().first().nombre().toStdString()), std::string::npos);
    bool enviado = false;
    for (const QString& m : mensajes())
        enviado = enviado || m.startsWith(u"Correo enviado ("_s);
    EXPECT_TRUE(enviado) << mensajes().join(u" | "_s).toStdString();

    clic(visible(d, u"quitarDestinatario"_s));
    ASSERT_TRUE(esperarQue([&] { return d->destinatarios().isEmpty(); }));
    EXPECT_EQ(sql("SELECT count(*)::text FROM public.planificacion_notif_emails"), (Filas{{"0"}}));
    asentar();
    EXPECT_TRUE(Recorrido::seVe(d->findChild<QWidget*>(u"sinDestinatarios"_s)));
    comprobarFotograma(u"sin_destinatarios"_s);

    clic(d->findChild<QPushButton*>(u"cerrarConfig"_s));
    ASSERT_TRUE(esperarQue([this] { return !configuracion(); }));
    asentar();

    // De vuelta en la pestaña, las instalaciones se leen otra vez y la campana cuenta una menos.
    clic(p->barra()->botonAtras());
    ASSERT_TRUE(esperarQue([&] {
        return p->overlay() == InstalacionesScreen::OverlayPantalla::ninguna &&
               !p->controlador()->cargando() && p->insignia()->cuenta() == cambios - 1;
    })) << p->insignia()->cuenta();
    asentar();
    EXPECT_EQ(cambiosCargados(), cambios - 1);
    comprobarFotograma(u"vuelta"_s);
}

TEST_F(AvisosCoberturaRecorrido, ElTecnicoNoTieneLosAvisosPorCorreoYLosConfirmaTodos)
{
    ASSERT_NO_FATAL_FAILURE(entrar(Recorrido::tecnico()));
    NotificationScreen* avisos = abrirAvisos();
    ASSERT_TRUE(avisos);
    asentar();
    EXPECT_FALSE(avisos->esAdmin());
    EXPECT_FALSE(Recorrido::seVe(avisos->findChild<QPushButton*>(u"avisosPorEmail"_s)));
    const qsizetype cambios = cambiosCargados();
    ASSERT_GE(cambios, 1) << "el técnico ve instalaciones con cambios sin ver";
    EXPECT_EQ(avisos->tarjetasCambio().size(), cambios);
    comprobarFotograma(u"tecnico"_s);

    // Confirma uno tras otro; tras el último la cabecera se pliega y la lista deja paso a "Todo al día".
    for (qsizetype quedan = cambios; quedan > 0; --quedan) {
        SCOPED_TRACE(quedan);
        clic(visible(avisos, u"marcarVisto"_s));
        ASSERT_TRUE(esperarQue([&] { return avisos->tarjetasCambio().size() == quedan - 1; }));
        if (quedan > 1)
            asentar();
    }
    EXPECT_TRUE(avisos->animando()) << "la cabecera y el vacío aún entran";
    comprobarFotograma(u"plegando"_s);
    asentar();
    EXPECT_FALSE(avisos->animando());
    EXPECT_FALSE(Recorrido::seVe(avisos->findChild<QWidget*>(u"cabeceraAvisos"_s)));
    EXPECT_TRUE(Recorrido::seVe(conTexto(u"Todo al día"_s)));
    comprobarFotograma(u"todo_al_dia"_s);
    captura(u"todo_al_dia"_s);

    // De vuelta, sin cambios por ver, la campana no lleva insignia.
    auto* p = pestana();
    clic(p->barra()->botonAtras());
    ASSERT_TRUE(esperarQue([&] {
        return p->overlay() == InstalacionesScreen::OverlayPantalla::ninguna &&
               !p->controlador()->cargando() && p->insignia()->cuenta() == 0;
    })) << p->insignia()->cuenta();
    asentar();
    EXPECT_FALSE(Recorrido::seVe(p->insignia()));
}

} // namespace AvisosCoberturaRecorridoTest
