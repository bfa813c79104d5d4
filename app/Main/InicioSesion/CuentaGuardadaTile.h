#pragma once

#include "app_export.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class AvatarCuenta;

// Fila de una cuenta guardada: avatar, nombre y correo, y el botón de quitar. Está activa mientras
// el ratón está encima o la pantalla la resalta con las flechas: entonces se tiñe, se eleva, crece
// un poco y se balancea despacio.
class APP_EXPORT CuentaGuardadaTile : public QWidget
{
    Q_OBJECT
public:
    // Alto de la fila, márgenes de su sombra incluidos.
    static constexpr int alto = 62;

    CuentaGuardadaTile(QString email, std::optional<QString> nombre, std::optional<QString> imagen,
                       bool resaltada, std::function<void()> alPulsar, std::function<void()> alQuitar,
                       QWidget* padre = nullptr);
    ~CuentaGuardadaTile() override;

    // Actualización de la entrada "resaltada"; al pasar a resaltada, centra la fila en la lista.
    void setResaltada(bool resaltada);

    QString email() const { return _email; }
    bool resaltada() const { return _resaltada; }
    bool activa() const { return _hovered || _resaltada; }
    bool pulsada() const { return _pressed; }
    // Valor curvado de la entrada (0 en reposo, 1 activa) y el vaivén.
    double valorActivo() const;
    double respiracionEscala() const;
    double respiracionGiro() const;
    bool respirando() const;
    // Texto principal y secundario (vacío si no hay) como se muestran.
    QString textoPrincipal() const;
    QString textoSecundario() const;
    AvatarCuenta* avatar() const { return _avatar; }
    // Zona del botón de quitar, en coordenadas de la fila.
    QRectF zonaQuitar() const;

    // La letra del avatar: la primera del nombre recortado si lo hay, si no la del correo; "?" sin texto.
    static QString letraDe(const QString& email, const std::optional<QString>& nombre);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void _actualizarAnimacion();
    void centrarEnLista();
    QRectF cuerpo() const;
    QRectF circuloAvatar() const;

    QString _email;
    std::optional<QString> _nombre;
    bool _resaltada;
    std::function<void()> _alPulsar;
    std::function<void()> _alQuitar;
    bool _pressed = false;
    bool _hovered = false;
    bool _pulsadoEnQuitar = false;
    Animacion* _entrada;
    Animacion* _respiracion;
    Animacion* _desplazamientoLista;
    AvatarCuenta* _avatar;
    int _desplazamientoDesde = 0;
    int _desplazamientoHasta = 0;
};
