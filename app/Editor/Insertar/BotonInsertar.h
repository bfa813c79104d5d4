#pragma once

#include "app_export.h"

#include "HerramientaInsertar.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class Animacion;
class PanelInsertar;

// El botón "Insertar" de la barra del editor y dueño de su menú: lo abre sobre la ventana entera (lo de
// detrás desenfocado y oscurecido) con el panel de herramientas centrado arriba; elegir una herramienta
// la anota como reciente, cierra el menú y corre su acción mientras se desvanece. Compacto, solo el signo
// más. La página del editor lo rehace con sus herramientas y llama a `abrir` con su tecla "/".
//
//   ╭──────────────────────╮
//   │ +  Insertar  [ / ]   │  38 de alto, radio 10
//   ╰──────────────────────╯
class APP_EXPORT BotonInsertar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int alto = 38;

    explicit BotonInsertar(QList<HerramientaInsertar> herramientas, bool compacto = false,
                           QWidget* padre = nullptr);
    ~BotonInsertar() override;

    // Las herramientas pasan tal cual al panel de la próxima apertura.
    void fijarHerramientas(QList<HerramientaInsertar> herramientas);
    const QList<HerramientaInsertar>& herramientas() const { return _herramientas; }
    void fijarCompacto(bool compacto);
    bool compacto() const { return _compacto; }

    // Abre el menú; abierto (también mientras se cierra), nada.
    void abrir();
    // Cierra el menú: la salida dura 150 ms y acaba con `cerrado`; cerrado, nada.
    void cerrar();
    // ¿Se muestra el menú (también durante los 150 ms de su salida)?
    bool abierto() const { return _capa != nullptr; }
    // El panel y la capa del menú abierto (nulos si está cerrado).
    PanelInsertar* panel() const;
    QWidget* capa() const;
    // Progreso de la apertura (0 a 1, sin curva).
    double progreso() const;

    // Dónde va el panel en una ventana de ese tamaño: ancho min(W − 32, 820), alto min(H − 110, 560),
    // centrado y a 76 de arriba.
    static QRect geometriaPanel(QSize ventana);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // El menú acabó de cerrarse.
    void cerrado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void _elegir(const HerramientaInsertar& herramienta);
    void terminarCierre();
    void alAnimar();
    void cambiarAspecto();

    QList<HerramientaInsertar> _herramientas;
    bool _compacto;
    bool _encima = false;
    bool _pulsado = false;
    bool _cerrando = false;
    Animacion* _anim;
    // Aspecto del botón: el relleno (160 ms, de un color a otro), el giro del más (200 ms) y la tecla.
    Animacion* _relleno;
    Animacion* _giro;
    Animacion* _tecla;
    QRgb _rellenoDesde = 0;
    QRgb _rellenoHasta = 0;
    std::optional<quint64> _ayuda;
    // La capa del menú (una `CapaMenu` de BotonInsertar.cpp).
    QPointer<QWidget> _capa;
    QPointer<PanelInsertar> _panel;
    QPointer<QWidget> _focoAnterior;
};
