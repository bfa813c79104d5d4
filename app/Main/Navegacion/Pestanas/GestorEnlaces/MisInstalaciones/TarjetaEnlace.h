#pragma once

#include "app_export.h"

#include "OrdenTarjetas.h"
#include "ValorPortada.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QLabel;
class ValoresPortada;

// Tarjeta mínima de un enlace o de un grupo en la rejilla del gestor: título, descripción, marca de
// fijada, estado deshabilitado, insignia de alarmas activas y, en los enlaces, la columna de valores de
// portada arriba a la derecha. Un clic la abre; el botón derecho (o mantenerla pulsada) la fija o
// la desfija.
//
//   ┌──────────────────────────────────────┐
//   │ 📌                      [píldora]    │
//   │                         [píldora]    │
//   │ Título                               │
//   │ descripción                  (n) ●   │
//   └──────────────────────────────────────┘
class APP_EXPORT TarjetaEnlace : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoBase = 320;
    static constexpr int altoBase = 220;

    struct Datos
    {
        QString titulo;
        QString descripcion;
        bool esGrupo = false;
        int enlacesGrupo = 0;
        bool deshabilitado = false;
        bool fijada = false;
        int alarmas = 0;
        TamanoTarjeta tamano = TamanoTarjeta::grande;
        QList<ValorPortada> valores;
        QHash<QString, double> lecturas;
    };

    explicit TarjetaEnlace(Datos datos, QWidget* padre = nullptr);
    void actualizar(Datos datos);
    const Datos& datos() const { return _datos; }
    ValoresPortada* valores() const { return _valores; }

    QSize sizeHint() const override;

signals:
    void pulsada();
    void fijarPedido();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _colocar();
    void _rehacerValores(bool aunque);

    Datos _datos;
    ValoresPortada* _valores = nullptr;
    qint64 _pulsadaMs = -1;
};
