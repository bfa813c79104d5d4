#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class Animacion;
class BannerPersonificacion;
class DerechosController;
class PersonificacionController;
class QWidget;
class TransicionSesionOverlay;

// La personificación a la vista de la pantalla principal: la capa que la tapa mientras cambia la
// sesión (380 ms), la tarjeta flotante del personificado en la disposición estrecha (420 ms) y el
// banner del pie del menú. Lleva el inicio y el fin sobre el controlador de la personificación y lee
// los derechos del usuario que queda. Avisa con `cambiado()` cuando hay que recolocar las capas.
class APP_EXPORT TransicionPersonificacion : public QObject
{
    Q_OBJECT
public:
    TransicionPersonificacion(PersonificacionController* personificacion, DerechosController* derechos,
                              QWidget* pantalla);

    bool visible() const { return _visible; }
    TransicionSesionOverlay* capa() const { return _capa; }
    BannerPersonificacion* bannerFlotante() const;

    // Reanudan tras cada espera solo si sigue viva; el cambio de sesión va entero tras la capa.
    QCoro::Task<> iniciar(nlohmann::ordered_json fila);
    QCoro::Task<> salir();

    // El banner del pie del menú dentro de su margen; ninguno sin personificación.
    QWidget* crearBannerMenu(bool colapsado, QWidget* padre);
    // La tarjeta flotante existe mientras se personifica.
    void reconstruirBannerFlotante();
    // Arriba en el centro de `ancho`, llevada por su animación; solo se ve en la estrecha.
    void colocarBannerFlotante(int ancho, bool estrecha);

signals:
    void cambiado();
    // Antes de leer los derechos del otro usuario: las pestañas de antes ya no valen.
    void cambiandoDeUsuario();
    // Se quitó la capa: el pie del menú se rehace con la sesión de ahora.
    void terminada();

private:
    QCoro::Task<> cambiarDeUsuario(std::optional<QString> usuario);
    QCoro::Task<> cubrir(bool entrando, const QString& nombre);
    QCoro::Task<> descubrir(bool conBanner);

    PersonificacionController* _personificacion;
    DerechosController* _derechos;
    QWidget* _pantalla;
    Animacion* _transicion;
    Animacion* _banner;
    TransicionSesionOverlay* _capa;
    QPointer<BannerPersonificacion> _bannerFlotante;
    bool _visible = false;
};
