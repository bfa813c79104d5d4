// Los avisos de cambio de cobertura en manos de una persona, en una ventana propia (la pestaña de
// planificación que los abrirá desde su campana llega aparte): las instalaciones de la demostración tal como
// se leen, con la sesión del administrador. Se confirma un cambio y sale de la lista; se abren los "Avisos
// por email", se cambia el intervalo a 7 días, se añade una dirección, se intenta otra vez la misma y se
// rechaza, se envía el resumen ahora (un correo en el buzón) y se quita la dirección. Bajo el Xvfb de las
// pruebas, con las animaciones puestas, el ratón y el teclado de verdad y la comprobación de que lo que
// enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "Recorrido.h"
#include "VentanaRecorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Compartido/Tarjeta.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/NotificacionesConfigDialog.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/NotificacionesRepositorio.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/NotificationScreen.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace AvisosCoberturaRecorridoTest {

using Filas = std::vector<std::vector<std::string>>;

class AvisosCoberturaRecorrido : public VentanaRecorrido
{
protected:
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_RAIZ_FUENTES) +
                                                    "/devstack/nube/dispositivos.json");
        Recorrido::cargarDemostracion(ServidorBackendPrueba::instancia());
    }

    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                    ClienteBackend::Opciones{});
        const auto admin = Recorrido::administrador();
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(admin.correo, admin.clave)).ok());
        _repositorio = std::make_unique<NotificacionesRepositorio>(_cliente.get());
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.planificacion_notif_emails; "
                                              "DELETE FROM devstack.buzon_salida");
    }

    void TearDown() override
    {
        VentanaRecorrido::TearDown();
        _repositorio.reset();
        _cliente.reset();
    }

    static Filas sql(const std::string& consulta, const std::vector<std::string>& parametros = {})
    {
        return BaseDatosPrueba::instancia().consultar(consulta, parametros);
    }

    // Las instalaciones de la demostración como las lee la pestaña: todas, por id.
    static QList<Tarjeta> instalaciones()
    {
        QList<Tarjeta> r;
        for (const auto& f : sql("SELECT row_to_json(i)::text FROM public.instalaciones i ORDER BY id"))
            r.append(Tarjeta::desdeMapa(nlohmann::ordered_json::parse(f[0])).valor());
        return r;
    }

    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : ventana()->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }

    // Para mirarla a mano: VELMORA_CAPTURAS_AVISOS=<carpeta>.
    void guardar(const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_AVISOS");
        if (!carpeta.isEmpty())
            ventana()->grab().save(QDir(carpeta).filePath(nombre + u".png"_s));
    }

    NotificacionesConfigDialog* configuracion() const
    {
        QWidget* w = dialogo();
        if (!w)
            return nullptr;
        if (auto* d = qobject_cast<NotificacionesConfigDialog*>(w))
            return d;
        return w->findChild<NotificacionesConfigDialog*>();
    }

    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<NotificacionesRepositorio> _repositorio;
    QPointer<NotificationScreen> _pantalla;
};

TEST_F(AvisosCoberturaRecorrido, ConfirmarUnCambioYAjustarElResumenPorCorreo)
{
    const QList<Tarjeta> tarjetas = instalaciones();
    qsizetype cambios = 0;
    for (const Tarjeta& t : tarjetas)
        cambios += t.cambioEstado();
    ASSERT_GE(cambios, 2) << "la demostración trae cambios sin ver";
    ASSERT_NO_FATAL_FAILURE(abrirVentana(
        [&] {
            _pantalla = new NotificationScreen(tarjetas, _repositorio.get());
            return _pantalla.data();
        },
        u"Avisos de cobertura"_s, QSize(720, 900)));
    ASSERT_TRUE(hasta([this] { return _pantalla->esAdmin(); }));
    avanzar(300ms);
    auto* cuenta = _pantalla->findChild<QLabel*>(u"cuentaAvisos"_s);
    EXPECT_EQ(cuenta->text(), NotificationScreen::textoCuenta(cambios));
    guardar(u"avisos"_s);
    comprobarFotograma(u"avisos"_s);

    // Confirmar el primero: sale de la lista y su fila guarda lo visto.
    const Tarjeta primera = _pantalla->tarjetasCambio().first();
    QPushButton* marcar = nullptr;
    for (auto* b : _pantalla->findChildren<QPushButton*>(u"marcarVisto"_s))
        if (!marcar && b->isVisibleTo(_pantalla))
            marcar = b;
    clic(marcar);
    ASSERT_TRUE(hasta([&] { return _pantalla->tarjetasCambio().size() == cambios - 1; }));
    avanzar(300ms);
    EXPECT_EQ(cuenta->text(), NotificationScreen::textoCuenta(cambios - 1));
    EXPECT_FALSE(primera.cambioEstado());
    EXPECT_EQ(sql("SELECT garantiaanterior::text FROM public.instalaciones WHERE id = $1",
                  {std::to_string(*primera.id())}),
              (Filas{{primera.garantiaanterior() ? "true" : "false"}}));
    comprobarFotograma(u"confirmado"_s);

    // El diálogo del resumen.
    clic(_pantalla->findChild<QPushButton*>(u"avisosPorEmail"_s));
    ASSERT_TRUE(hasta([this] { return configuracion() && !configuracion()->cargando(); }));
    avanzar(600ms);
    auto* d = configuracion();
    auto* dias = d->findChild<QLineEdit*>(u"campoDias"_s);
    EXPECT_EQ(dias->text(), u"1"_s);
    guardar(u"configuracion"_s);
    comprobarFotograma(u"configuracion"_s);

    clic(dias);
    tecla(Qt::Key_End);
    tecla(Qt::Key_Backspace);
    teclear(u"7"_s);
    clic(d->findChild<QPushButton*>(u"guardarIntervalo"_s));
    ASSERT_TRUE(hasta([&] { return !d->guardando() && d->intervaloHoras() == 168; }));
    EXPECT_TRUE(mensajes().contains(u"Intervalo actualizado"_s));
    EXPECT_EQ(sql("SELECT intervalo_horas::text FROM public.planificacion_notif_config"), (Filas{{"168"}}));

    auto* correo = d->findChild<QLineEdit*>(u"campoCorreo"_s);
    clic(correo);
    teclear(u"ana@velmora.test"_s);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(hasta([&] { return !d->anadiendo() && d->destinatarios().size() == 1; }));
    avanzar(300ms);
    clic(correo);
    teclear(u"ana@velmora.test"_s);
    clic(d->findChild<QPushButton*>(u"anadirCorreo"_s));
    ASSERT_TRUE(
        hasta([&] { return !d->anadiendo() && mensajes().contains(u"No se pudo añadir (¿ya existe?)"_s); }));
    EXPECT_EQ(d->destinatarios().size(), 1);
    avanzar(3600ms);
    guardar(u"destinatario"_s);
    comprobarFotograma(u"destinatario"_s);

    clic(d->findChild<QPushButton*>(u"enviarAhora"_s));
    ASSERT_TRUE(hasta([&] { return !d->enviando(); }));
    const auto buzon = sql("SELECT destinatario, cuerpo FROM devstack.buzon_salida");
    ASSERT_EQ(buzon.size(), 1u);
    EXPECT_EQ(buzon[0][0], "ana@velmora.test");
    EXPECT_EQ(buzon[0][1].find(primera.nombre().toStdString()), std::string::npos) << "ya está vista";
    EXPECT_NE(buzon[0][1].find(_pantalla->tarjetasCambio().first().nombre().toStdString()),
              std::string::npos);
    bool enviado = false;
    for (const QString& m : mensajes())
        enviado = enviado || m.startsWith(u"Correo enviado ("_s);
    EXPECT_TRUE(enviado) << mensajes().join(u" | "_s).toStdString();

    clic(d->findChild<QPushButton*>(u"quitarDestinatario"_s));
    ASSERT_TRUE(hasta([&] { return d->destinatarios().isEmpty(); }));
    EXPECT_EQ(sql("SELECT count(*)::text FROM public.planificacion_notif_emails"), (Filas{{"0"}}));
    avanzar(3600ms);
    comprobarFotograma(u"sin_destinatarios"_s);

    clic(d->findChild<QPushButton*>(u"cerrarConfig"_s));
    ASSERT_TRUE(hasta([this] { return !dialogo(); }));
}

} // namespace AvisosCoberturaRecorridoTest
