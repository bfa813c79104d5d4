#pragma once

#include "app_export.h"

#include "EstadoAsistenteGrupo.h"
#include "Main/Navegacion/Pestanas/Usuarios/VisibilidadDatosConfig.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class GrupoEnlacesFormScreen;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class Animacion;
class TarjetaAsistente;
class AvisoResumenAsistente;

// Contenido de un paso del asistente de grupos: se crea al entrar en el paso y se refresca en su sitio
// con cada cambio del estado, sin perder el foco ni lo que se está tecleando.
class APP_EXPORT PasoGrupoWidget : public QWidget
{
    Q_OBJECT
public:
    PasoGrupoWidget(GrupoEnlacesFormScreen* asistente, PasoGrupo paso, QWidget* padre = nullptr);

    PasoGrupo paso() const { return _paso; }
    virtual void refrescar() = 0;
    static PasoGrupoWidget* crear(GrupoEnlacesFormScreen* asistente, PasoGrupo paso);

protected:
    EstadoAsistenteGrupo& estado() const;
    QVBoxLayout* columna() const { return _columna; }

    GrupoEnlacesFormScreen* _asistente;
    PasoGrupo _paso;
    QVBoxLayout* _columna;
};

// Campo de texto del asistente: etiqueta, icono, texto y, debajo, el error si lo hay.
class APP_EXPORT CampoTextoGrupo : public QWidget
{
    Q_OBJECT
public:
    CampoTextoGrupo(IconoMaterial icono, QString etiqueta, int lineas, QString texto,
                    std::function<void(const QString&)> alCambiar, QWidget* padre = nullptr);

    void setError(const std::optional<QString>& error);
    std::optional<QString> error() const;
    QString texto() const;
    QWidget* editor() const;

private:
    QLineEdit* _linea = nullptr;
    QPlainTextEdit* _varias = nullptr;
    QLabel* _error;
};

// Chip del resumen: icono en un disco pálido, avatar o nada, y la etiqueta en una línea.
class APP_EXPORT ChipResumen : public QWidget
{
    Q_OBJECT
public:
    ChipResumen(QString etiqueta, std::optional<IconoMaterial> icono, bool avatar,
                std::optional<QString> imagen, QWidget* padre = nullptr);

    const QString& etiqueta() const { return _etiqueta; }
    static QFont fuente();
    // Donde se dibuja la etiqueta (se acorta con elipsis si no cabe).
    QRectF zonaTexto() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _etiqueta;
    std::optional<IconoMaterial> _icono;
    bool _avatar;
    std::optional<QString> _imagen;
};

// Chip de un permiso: rojo con marca cuando está activo, gris cuando no; atenuado al 35 % si no se puede
// tocar. Los pasos se rehacen a cada cambio: el chip nuevo que sustituye a otro parte de cómo se veía
// aquel (`continuarDesde`) y llega a lo suyo en 180 ms.
class APP_EXPORT ChipPermiso : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionMs = 180;
    static constexpr double opacidadAtenuado = 0.35;

    ChipPermiso(QString texto, bool activo, bool habilitado, std::function<void()> alPulsar,
                QWidget* padre = nullptr);

    const QString& texto() const { return _texto; }
    bool activo() const { return _activo; }
    bool habilitado() const { return _habilitado; }
    void pulsar();

    // Cuánto se ve encendido (0 gris, 1 rojo con marca) y su opacidad, en el fotograma actual.
    double encendido() const;
    double opacidad() const;
    // Parte de ese aspecto y anima hasta el propio (sin animaciones, se queda en el propio).
    void continuarDesde(double encendido, double opacidad);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    QString _texto;
    bool _activo;
    bool _habilitado;
    std::function<void()> _alPulsar;
    Animacion* _encendido;
    Animacion* _atenuado;
};

// Fila de permisos de una instalación sobre una tarjeta blanca: con 590 px o más para el contenido, el
// nombre a la izquierda y los chips a su derecha; con menos, el nombre encima de los chips.
class APP_EXPORT FilaPermisoInstalacion : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoLateral = 590;

    FilaPermisoInstalacion(const QString& nombre, QList<QWidget*> chips, QWidget* padre = nullptr);

    // Los chips están al lado del nombre.
    bool lateral() const { return anchoContenido(width()) >= anchoLateral; }
    QWidget* nombre() const { return _nombre; }
    QWidget* chips() const { return _chips; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    static int anchoContenido(int ancho) { return ancho - 20; }
    // Coloca nombre y chips para `ancho` (si `aplicar`) y da el alto que ocupan.
    int colocar(int ancho, bool aplicar) const;

    QWidget* _nombre;
    QWidget* _chips;
};

// Etiqueta del chip que cuenta lo que no cabe: "y N más".
APP_EXPORT QString textoRestantes(int restantes);
// Los chips de una lista: los 12 primeros y, si hay más, el que cuenta el resto.
APP_EXPORT int chipsVisibles(int total);
