#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

// Barra de título oscura o clara según el tema del escritorio. Qt 6.4 no tiene API del esquema de
// colores: se lee "color-scheme" de "org.freedesktop.appearance" en el portal de escritorio de XDG
// (0 sin preferencia, 1 oscuro, 2 claro) y se sigue su señal de cambio. En X11 la barra la pinta el
// gestor de ventanas, que lee la propiedad _GTK_THEME_VARIANT ("dark" o "light") de la ventana.
class TemaVentana : public QObject
{
    Q_OBJECT
public:
    static constexpr const char16_t* servicioPortal = u"org.freedesktop.portal.Desktop";

    // ¿Oscura? Sin valor (no hay portal o no es un número de 32 bits) la barra se deja como está.
    static std::optional<bool> oscuraDe(const QVariant& esquemaColores);

    // Aplica el tema a `ventana` en cuanto el portal (`servicio`, en el bus de sesión) responde y cada
    // vez que avisa de un cambio, mientras la ventana viva.
    static void seguir(QWidget* ventana, const QString& servicio = QString::fromUtf16(servicioPortal));

    // Lo último aplicado a la ventana (para las pruebas y las plataformas sin X11).
    static std::optional<bool> aplicado(const QWidget* ventana);

private slots:
    void cambioAjuste(const QString& espacio, const QString& clave, const QDBusVariant& valor);

private:
    TemaVentana(QWidget* ventana, QString servicio);
    void aplicar(std::optional<bool> oscura);

    QPointer<QWidget> _ventana;
    QString _servicio;
};
