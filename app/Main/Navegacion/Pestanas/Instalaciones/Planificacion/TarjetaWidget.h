#pragma once

#include "app_export.h"

#include "Main/Compartido/Tarjeta.h"

#include <QWidget>

#include <functional>

class Animacion;

// Tarjeta de una instalación en la planificación, en fila (lista) o en baldosa (rejilla): nombre, chip del
// estado de cobertura, garantía y mantenimiento con sus fechas, cliente, y las insignias de enlace activo y
// de ubicación. Toda pintada; reacciona al puntero (borde, sombra, escala y, en fila, el chevrón) y pasa el
// clic a quien la creó.
//
//   ┌▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀┐  franja de 4 px del color del estado
//   │ Nombre de la instalación   (● Chip) │
//   │ ⛨ Garantía  [Vencido]               │
//   │   01/02/2023 → 31/01/2025           │
//   │ 🔧 Mantenimiento                     │
//   │   01/02/2024 → 31/01/2025        ›  │  chevrón solo en fila, con el puntero
//   │ 👤 Cliente                          │
//   │   Frutas Roca                       │
//   │ (🔗)                         (📍)   │  insignias a 8 px del borde de abajo
//   └─────────────────────────────────────┘
class APP_EXPORT TarjetaWidget : public QWidget
{
    Q_OBJECT
public:
    TarjetaWidget(Tarjeta tarjeta, bool rejilla, bool conEnlace, std::function<void()> alPulsar,
                  QWidget* padre = nullptr);
    ~TarjetaWidget() override;

    const Tarjeta& tarjeta() const { return _tarjeta; }
    bool rejilla() const { return _rejilla; }
    void setRejilla(bool rejilla);
    bool conEnlace() const { return _conEnlace; }
    bool encima() const { return _encima; }
    bool pulsada() const { return _pulsada; }
    // Entra con un fundido que sube desde el 8 % de su alto, tras `retrasoMs` del reloj del proyecto.
    void aparecer(int retrasoMs);
    // Ya del todo a la vista (sin entrada o con ella acabada).
    bool aparecida() const;

    // Rótulo del chip: "De baja", "Gar. + Mant.", "Solo garantía", "Solo mant.", "Sin cobertura" o "—".
    static QString estadoLabel(const Tarjeta& tarjeta);
    // "dd/MM/yyyy" en es_ES.
    static QString fmt(const QDateTime& fecha);
    // La fecha más `anios` × 365 días de 24 h.
    static QDateTime fechaHasta(const QDateTime& fecha, int anios);
    // Alto de una fila de la lista (el de la tarjeta más alta: nombre en dos líneas y tres filas de fecha).
    static int altoLista();
    // Los textos de sus filas, en orden (para pruebas y accesibilidad).
    QStringList textos() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    struct Medidas;
    Medidas medidas() const;

    Tarjeta _tarjeta;
    bool _rejilla;
    bool _conEnlace;
    std::function<void()> _alPulsar;
    bool _encima = false;
    bool _pulsada = false;
    Animacion* _hover;
    Animacion* _escala;
    Animacion* _aparicion;
    double _escalaDesde = 1.0;
    double _escalaHasta = 1.0;
};
