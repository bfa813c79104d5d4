#pragma once

#include "app_export.h"

#include "CodigosQrRepositorio.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class QMenu;
class VistaQr;

// Una entrada del menú de un azulejo (o una línea que separa).
struct APP_EXPORT EntradaMenuQr
{
    QString valor;
    QString texto;
    IconoMaterial icono;
    bool peligro = false;
    bool divisor = false;
};

// Los textos de los azulejos, sin pintar nada.
namespace TextosTarjetaQr {
// "día/mes/año horas:minutos" en hora local, dos cifras salvo el año.
APP_EXPORT QString fecha(const QDateTime& momento);
// "Aún sin escanear", "1 escaneo", "N escaneos", con " · último " y la fecha si se sabe.
APP_EXPORT QString escaneos(const CodigoQr& qr);
// La píldora de un código que no funciona: "Desactivado", "Archivo borrado" o "Archivo en la papelera".
APP_EXPORT std::optional<QString> estado(const CodigoQr& qr);
// Si el código lleva la píldora de registros y su entrada de menú.
APP_EXPORT bool conRegistros(const CodigoQr& qr);
// "N códigos QR" y "N subgrupos" unidos por " · ", o "Vacío".
APP_EXPORT QString resumenGrupo(int codigos, int subgrupos);
// "Ninguno funciona" o "N sin funcionar", si alguno no funciona.
APP_EXPORT std::optional<QString> estadoGrupo(const QList<CodigoQr>& codigos);
// "1 escaneo en total" o "N escaneos en total".
APP_EXPORT QString escaneosGrupo(const QList<CodigoQr>& codigos);
// "1 código QR" o "N códigos QR".
APP_EXPORT QString cuantos(int n);

APP_EXPORT QList<EntradaMenuQr> menuCodigo(const CodigoQr& qr);
APP_EXPORT QList<EntradaMenuQr> menuGrupo(const GrupoQr& grupo, const QList<CodigoQr>& codigos);
} // namespace TextosTarjetaQr

// El marco común de los dos azulejos: tarjeta blanca con borde fino y sombra que sube 3 px bajo el ratón, el
// cuadro de 140 a la izquierda, la columna de textos y el botón "Más" con su menú.
class APP_EXPORT AzulejoQr : public QWidget
{
    Q_OBJECT
public:
    using Menu = std::function<void(const QString&)>;

    AzulejoQr(std::function<void()> alPulsar, Menu alMenu, QWidget* padre);

    bool encima() const { return _encima; }
    QWidget* botonMas() const { return _mas; }
    // El menú abierto ahora, si lo hay.
    QMenu* menuAbierto() const { return _menuAbierto; }
    // Abre el menú bajo el botón "Más" (no espera: la entrada elegida llega al manejador).
    void abrirMenu();
    virtual QList<EntradaMenuQr> entradasMenu() const = 0;

protected:
    static constexpr int lado = 140;
    static constexpr int relleno = 14;

    // Lo que se ha subido ahora (0 a 3).
    double subida() const;
    QRectF rectTarjeta() const;
    QRectF rectCuadro() const;
    QRectF rectColumna() const;
    void menu(const QString& valor);
    virtual void colocar();
    virtual void pintarCuadro(QPainter& p, const QRectF& r);
    virtual void pintarColumna(QPainter& p, const QRectF& r) = 0;

    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

    Animacion* _hover;

private:
    std::function<void()> _alPulsar;
    Menu _alMenu;
    QWidget* _mas;
    QPointer<QMenu> _menuAbierto;
    bool _encima = false;
    bool _pulsado = false;
};

// El azulejo de un código.
class APP_EXPORT TarjetaCodigoQr final : public AzulejoQr
{
    Q_OBJECT
public:
    TarjetaCodigoQr(CodigoQr qr, std::optional<QString> ubicacion, std::function<void()> alPulsar,
                    Menu alMenu, QWidget* padre = nullptr);

    const CodigoQr& qr() const { return _qr; }
    VistaQr* vista() const { return _vista; }
    QList<EntradaMenuQr> entradasMenu() const override;
    // El rectángulo de la píldora de registros, si se ve.
    std::optional<QRectF> rectRegistros() const { return _rectRegistros; }

protected:
    void colocar() override;
    void pintarColumna(QPainter& p, const QRectF& r) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    CodigoQr _qr;
    std::optional<QString> _ubicacion;
    VistaQr* _vista;
    Animacion* _opacidad;
    std::optional<QRectF> _rectRegistros;
};

// El azulejo de un grupo, con hasta cuatro códigos de su subárbol en miniatura.
class APP_EXPORT TarjetaGrupoQr final : public AzulejoQr
{
    Q_OBJECT
public:
    TarjetaGrupoQr(GrupoQr grupo, QList<CodigoQr> codigos, int subgrupos, std::optional<QString> ubicacion,
                   std::function<void()> alPulsar, Menu alMenu, QWidget* padre = nullptr);

    const GrupoQr& grupo() const { return _grupo; }
    const QList<VistaQr*>& miniaturas() const { return _miniaturas; }
    QList<EntradaMenuQr> entradasMenu() const override;

protected:
    void colocar() override;
    void pintarCuadro(QPainter& p, const QRectF& r) override;
    void pintarColumna(QPainter& p, const QRectF& r) override;

private:
    GrupoQr _grupo;
    QList<CodigoQr> _codigos;
    int _subgrupos;
    std::optional<QString> _ubicacion;
    QList<VistaQr*> _miniaturas;
};
