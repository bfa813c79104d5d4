#pragma once

#include "app_export.h"

#include "EstadoTarjetaForm.h"
#include "PasosTarjetaForm.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QDate>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class Animacion;
class QBoxLayout;
class QCalendarWidget;
class QLabel;

// Interruptor de los pasos del asistente: pista redondeada con su bola, del color dado encendido y gris al
// 40 % apagado. Un clic lo cambia y avisa con `toggled`.
class APP_EXPORT InterruptorTarjetaForm : public QAbstractButton
{
    Q_OBJECT
public:
    // `escala` 1 son 40 × 22 px.
    InterruptorTarjetaForm(QRgb colorEncendido, double escala = 1.0, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QRgb _color;
    double _escala;
};

// La banda del estado previsto de la cobertura: los colores de la clave (o los de sin estado), la bandera
// (hueca sin estado, llena con él), el texto y, a la derecha, la leyenda de colores. Grande en el paso de
// planificación (con "ESTADO PREVISTO") y compacta en el resumen. Los colores cambian en 350 ms.
class APP_EXPORT BannerEstadoTarjetaForm : public QWidget
{
    Q_OBJECT
public:
    BannerEstadoTarjetaForm(bool grande, std::function<void()> alLeyenda, QWidget* padre = nullptr);

    void actualizar(const std::optional<EstadoTarjetaForm::Preview>& preview, bool puestaPendiente);
    QString texto() const;
    // Los colores de destino (fuerte y claro).
    QRgb colorFuerte() const { return _fuerte; }
    QRgb colorClaro() const { return _claro; }
    bool conEstado() const { return _conEstado; }
    QAbstractButton* botonLeyenda() const { return _leyenda; }

    // El fuerte y el claro de una clave de cobertura ("Verde", "Amarillo", "Azul", "Rojo"; otra, gris).
    static std::pair<QRgb, QRgb> coloresClave(const QString& clave);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _grande;
    bool _conEstado = false;
    QRgb _fuerte;
    QRgb _claro;
    QRgb _fuerteDesde;
    QRgb _claroDesde;
    QLabel* _titulo = nullptr;
    QLabel* _texto;
    QWidget* _bandera;
    QAbstractButton* _leyenda;
    Animacion* _cambio;
};

// Un campo de fecha del paso de planificación: arriba la zona que abre el calendario (icono, etiqueta, la
// fecha o "Pendiente de asignar", la pista y el icono del calendario); debajo, el interruptor "Pendiente de
// asignar". Con la fecha pendiente la zona de arriba no responde.
class APP_EXPORT CampoFechaTarjetaForm : public QWidget
{
    Q_OBJECT
public:
    CampoFechaTarjetaForm(QString etiqueta, QString pista, IconoMaterial icono,
                          std::function<void()> alElegir, std::function<void(bool)> alPendiente,
                          QWidget* padre = nullptr);

    void actualizar(const std::optional<QDateTime>& fecha, bool pendiente);
    QWidget* zonaFecha() const { return _zona; }
    InterruptorTarjetaForm* interruptorPendiente() const { return _interruptor; }
    QString textoValor() const;
    bool pistaVisible() const;
    bool calendarioVisible() const;
    bool usable() const { return _usable; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _pista;
    IconoMaterial _icono;
    std::function<void()> _alElegir;
    bool _usable = false;
    bool _pendiente = false;
    QWidget* _zona;
    QWidget* _cuadro;
    QLabel* _valor;
    QLabel* _textoPista;
    QWidget* _calendario;
    InterruptorTarjetaForm* _interruptor;
};

// Un vencimiento: icono, etiqueta y fecha de fin; a la derecha "hace n días" y "Vencido" si ya pasó, o los
// días que quedan en verde.
class APP_EXPORT PlazoTarjetaForm : public QWidget
{
    Q_OBJECT
public:
    PlazoTarjetaForm(IconoMaterial icono, QString etiqueta, EstadoTarjetaForm::Plazo plazo,
                     QWidget* padre = nullptr);
    const EstadoTarjetaForm::Plazo& plazo() const { return _plazo; }
    const QString& etiqueta() const { return _etiqueta; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    EstadoTarjetaForm::Plazo _plazo;
    QString _etiqueta;
};

// Los vencimientos del formulario en `ahora`: la garantía y el mantenimiento que tengan fin, en ese orden.
APP_EXPORT QList<QWidget*> plazosTarjetaForm(const EstadoTarjetaForm& estado, const QDateTime& ahora);

// El calendario del asistente: del 1 de enero de 2000 al 1 de enero de 2100, en español, con "Cancelar" y
// "Aceptar"; un doble clic o Intro en un día también lo elige.
class APP_EXPORT SelectorFechaDialog : public QWidget
{
    Q_OBJECT
public:
    static QDate fechaMinima() { return QDate(2000, 1, 1); }
    static QDate fechaMaxima() { return QDate(2100, 1, 1); }

    explicit SelectorFechaDialog(QDate inicial, QWidget* padre = nullptr);
    QCalendarWidget* calendario() const { return _calendario; }
    QAbstractButton* botonAceptar() const { return _aceptar; }

    // Abre el calendario sobre la ventana y espera el día elegido. Reanuda en el hilo de la interfaz.
    static QCoro::Task<std::optional<QDate>> elegirEn(QWidget* contexto, QDate inicial);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QCalendarWidget* _calendario;
    QLabel* _elegida;
    QAbstractButton* _aceptar;
};

// La leyenda de los colores de la cobertura; se cierra con su aspa o un clic fuera.
APP_EXPORT QCoro::Task<> mostrarLeyendaColores(QWidget* contexto);

// El paso de planificación: el estado previsto, las dos fechas con su pendiente y la línea de lo que
// falta, el mantenimiento contratado y los vencimientos.
class APP_EXPORT PasoPlanificacion : public PasoTarjetaWidget
{
    Q_OBJECT
public:
    explicit PasoPlanificacion(TarjetaFormScreen* asistente);
    void refrescar() override;

    BannerEstadoTarjetaForm* banner() const { return _banner; }
    CampoFechaTarjetaForm* campoPuesta() const { return _puesta; }
    CampoFechaTarjetaForm* campoRenovacion() const { return _renovacion; }
    InterruptorTarjetaForm* interruptorMantenimiento() const { return _mantenimiento; }
    // El texto de la línea de lo que falta; vacío sin ella.
    QString textoFalta() const;
    // Los vencimientos que se ven.
    QList<PlazoTarjetaForm*> plazos() const;
    // Los dos campos uno junto al otro (no apilados).
    bool enFila() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void _colocarCampos();

    BannerEstadoTarjetaForm* _banner;
    QWidget* _campos;
    QBoxLayout* _capaCampos;
    CampoFechaTarjetaForm* _puesta;
    CampoFechaTarjetaForm* _renovacion;
    QWidget* _falta;
    QLabel* _textoFalta;
    QWidget* _iconoMantenimiento;
    InterruptorTarjetaForm* _mantenimiento;
    QWidget* _vencimientos;
    QBoxLayout* _capaVencimientos;
    QString _plazosMostrados;
};

// El paso de controles visibles: el selector de controles sobre la instalación que se edita, o el aviso de
// que solo se eligen una vez creada.
class APP_EXPORT PasoControles : public PasoTarjetaWidget
{
    Q_OBJECT
public:
    explicit PasoControles(TarjetaFormScreen* asistente);
    // El selector, si la instalación existe.
    QWidget* selector() const { return _selector; }

private:
    QWidget* _selector = nullptr;
};
