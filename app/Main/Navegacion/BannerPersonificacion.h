#pragma once

#include "app_export.h"

#include <QImage>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json_fwd.hpp>

#include <functional>

// Banner de una personificación en curso, con su control de salida: tarjeta en el menú lateral
// expandido, avatar y botón en el contraído, o tarjeta flotante arriba en la disposición estrecha.
class APP_EXPORT BannerPersonificacion : public QWidget
{
    Q_OBJECT
public:
    enum class Forma
    {
        Ninguna,
        Expandido,
        Colapsado,
        Flotante
    };

    BannerPersonificacion(Forma forma, const nlohmann::ordered_json& fila, std::function<void()> onSalir,
                          QWidget* padre = nullptr);
    ~BannerPersonificacion() override;

    // Nombre de la fila ("?" sin nombre) y su inicial ("?" si el nombre está vacío).
    static QString nombreDe(const nlohmann::ordered_json& fila);
    static QString inicialDe(const QString& nombre);

    Forma forma() const { return _forma; }
    const QString& nombre() const { return _nombre; }
    void pulsarSalir();
    QRectF rectSalir() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    QCoro::Task<> cargarImagen(QString url);
    void pintarAvatar(QPainter& p, const QRectF& r) const;

    Forma _forma;
    QString _nombre;
    QString _email;
    QImage _imagen;
    std::function<void()> _onSalir;
};
