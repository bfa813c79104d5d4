#pragma once

#include "app_export.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class QLabel;
class QAbstractButton;
struct ResultadoReasignacion;

// Lo que el editor enseña de las referencias que siguen apuntando a equipos de otra instalación: la
// píldora de la barra, el aviso sobre el panel de propiedades y el mensaje tras reasignar.
namespace AvisosReasignar {

// El texto de la píldora con E elementos y C referencias de calculados pendientes (nada: oculta).
APP_EXPORT std::optional<QString> textoPildora(int elementos, int calculados, bool compacto);
APP_EXPORT QString ayudaPildora(int elementos, int calculados);
// El texto del aviso del panel con S referencias pendientes en la selección (nada: no se ve).
APP_EXPORT std::optional<QString> textoPanel(int referencias);

// El mensaje tras una reasignación: nada cuando no pasó nada.
struct Mensaje
{
    QString texto;
    QString icono;
    QRgb fondo;
};
APP_EXPORT std::optional<Mensaje> mensaje(int traducidas, int pendientes);

// Cuánto mide la píldora de alto y a partir de qué ancho de ventana deja de ser compacta.
inline constexpr int altoPildora = 32;
inline constexpr int anchoNoCompacto = 1500;

} // namespace AvisosReasignar

// El mensaje del resultado (nada si no cambió nada) en el overlay del navegador de `contexto`.
APP_EXPORT void avisarReasignado(QWidget* contexto, const ResultadoReasignacion& resultado);

// La píldora naranja de la barra: "E sin reasignar" (o "C en calculados"), la flecha al siguiente elemento
// pendiente tras una línea fina cuando hay elementos; se abre y se cierra en 260 ms.
class APP_EXPORT AvisoSinReasignar : public QWidget
{
    Q_OBJECT
public:
    AvisoSinReasignar(std::function<void()> alPulsar, std::function<void()> alSiguiente,
                      QWidget* padre = nullptr);

    void poner(int elementos, int calculados, bool compacto);
    // Lo que enseña ahora: su texto (vacío oculta) y si tiene la flecha.
    QString texto() const { return _texto; }
    bool conFlecha() const { return _elementos >= 1; }
    bool mostrada() const { return _mostrada; }
    // La zona de la flecha (vacía sin ella), en coordenadas propias.
    QRect rectFlecha() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    int _anchoNatural() const;

    std::function<void()> _alPulsar;
    std::function<void()> _alSiguiente;
    int _elementos = 0;
    int _calculados = 0;
    bool _compacto = false;
    bool _mostrada = false;
    QString _texto;
    Animacion* _apertura;
};

// El aviso naranja sobre el panel de propiedades, con su botón "Reasignar" (todo el documento, no solo la
// selección). Su alto va al nuevo en 220 ms.
class APP_EXPORT AvisoPanelSinReasignar : public QWidget
{
    Q_OBJECT
public:
    explicit AvisoPanelSinReasignar(std::function<void()> alReasignar, QWidget* padre = nullptr);

    void poner(int referencias);
    QString texto() const;
    QAbstractButton* boton() const { return _boton; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    int _altoCaja() const;

    QLabel* _texto;
    QAbstractButton* _boton;
    QWidget* _caja;
    Animacion* _alto;
    int _referencias = 0;
};
