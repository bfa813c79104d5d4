#pragma once

#include "app_export.h"

#include "EstadoTarjetaForm.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Mapa/Mercator.h"

#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class TarjetaFormScreen;
class VistaMapa;

// Contenido de un paso del asistente de instalaciones: la cabecera del paso y sus bloques. Se crea al
// entrar en el paso y se refresca en su sitio con cada cambio del estado, sin perder el foco ni lo que se
// está tecleando. Los pasos que aún no se rellenan desde aquí enseñan un bloque de "aún no disponible".
class APP_EXPORT PasoTarjetaWidget : public QWidget
{
    Q_OBJECT
public:
    using Paso = EstadoTarjetaForm::Paso;

    PasoTarjetaWidget(TarjetaFormScreen* asistente, Paso paso, QWidget* padre = nullptr);

    Paso paso() const { return _paso; }
    virtual void refrescar() {}
    static PasoTarjetaWidget* crear(TarjetaFormScreen* asistente, Paso paso);

protected:
    EstadoTarjetaForm& estado() const;
    QVBoxLayout* columna() const { return _columna; }

    TarjetaFormScreen* _asistente;
    Paso _paso;
    QVBoxLayout* _columna;
};

// Campo de texto de los pasos: la etiqueta (roja con el foco), un fondo muy claro con el icono delante,
// el texto (monoespaciado si se pide) y, al final, lo que se dé; debajo, el error si lo hay. El borde dice
// si tiene el foco, un error o las dos cosas.
class APP_EXPORT CampoTarjetaForm : public QWidget
{
    Q_OBJECT
public:
    CampoTarjetaForm(QString etiqueta, QString pista, IconoMaterial icono, bool mono = false,
                     QWidget* sufijo = nullptr, QWidget* padre = nullptr);

    QLineEdit* editor() const { return _editor; }
    void setError(const std::optional<QString>& error);
    std::optional<QString> error() const;
    bool conFoco() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void pintarEstado();

    QLabel* _etiqueta;
    QWidget* _caja;
    QLineEdit* _editor;
    QLabel* _error;
};

// Marca de identificador válido: un círculo verde con una marca, que entra y sale escalándose en 220 ms.
class APP_EXPORT MarcaUuidValido : public QWidget
{
    Q_OBJECT
public:
    explicit MarcaUuidValido(QWidget* padre = nullptr);
    void setVisible(bool visible) override;
    // Lo que se ve ahora (0 nada, 1 entera).
    double escala() const;
    bool marcada() const { return _marcada; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _marcada = false;
    Animacion* _escala;
};

// Mapa pequeño sin gestos, centrado en un punto con su chincheta roja, recortado a esquinas de `radio`.
// Con acción (no en solo lectura), un clic la ejecuta y el puntero lo anuncia.
class APP_EXPORT MiniMapa : public QWidget
{
    Q_OBJECT
public:
    MiniMapa(PosicionGeo punto, double zoom, double radio, std::function<void()> alPulsar,
             QWidget* padre = nullptr);

    VistaMapa* vista() const { return _vista; }
    bool pulsable() const { return static_cast<bool>(_alPulsar); }

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    VistaMapa* _vista;
    double _radio;
    std::function<void()> _alPulsar;
};

// Chincheta roja de los mapas del asistente, de `lado` px, con la punta abajo en el centro.
APP_EXPORT QWidget* chinchetaAsistente(int lado, int icono, QWidget* padre = nullptr);

// Bloque centrado de vacío: el icono a 30 px, el título y el texto debajo.
APP_EXPORT QWidget* bloqueVacioAsistente(IconoMaterial icono, const QString& texto, const QString& titulo);

// Coordenadas con `decimales` decimales, unidas por ", ".
APP_EXPORT QString textoCoordenadas(const PosicionGeo& punto, int decimales);
