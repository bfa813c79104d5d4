#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/FormularioBuilderData.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

#include <QCoroTask>

class Animacion;
class ConstructorFormulariosRepositorio;
class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TabFormulario;

namespace PiezasConstructor {
class MuestrasColor;
}
namespace TabFormularioInterno {
class ResumenFormulario;
}

// Lo que la pestaña del formulario recibe del constructor: sus controles de cabecera (desplegable, nombre y
// botones, que el constructor mantiene), el formulario actual, el repositorio para el logo y `refrescar`.
struct APP_EXPORT EntradasTabFormulario
{
    QComboBox* desplegable = nullptr;
    QLineEdit* nombreCtrl = nullptr;
    QPushButton* guardar = nullptr;
    QPushButton* nuevo = nullptr;
    QPushButton* eliminar = nullptr;
    std::function<FormularioBuilderData&()> actual;
    std::function<void()> refrescar;
    QPointer<ConstructorFormulariosRepositorio> repositorio;
};

// Los textos de los cinco chips del resumen de un formulario, con si cada uno está activo.
struct APP_EXPORT ChipResumenFormulario
{
    QString texto;
    bool activo = false;
};
APP_EXPORT QList<ChipResumenFormulario> chipsResumen(const FormularioBuilderData& formulario);

// Una fila de opción: icono, título sobre descripción y un interruptor de su color; teñida de él mientras
// está activa (en 180 ms). `_activo` se toma del valor dado al crearla y cada vez que ese valor cambia.
class APP_EXPORT OpcionToggle : public QWidget
{
    Q_OBJECT
public:
    OpcionToggle(IconoMaterial icono, QString titulo, QString descripcion, bool valor, QRgb color,
                 std::function<void(bool)> alCambiar, QWidget* extra = nullptr, QWidget* padre = nullptr);
    void setValor(bool valor);
    bool activo() const { return _activo; }
    QWidget* extra() const { return _extra; }
    // Lo que hace pulsar el interruptor.
    void pulsar();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void aplicarTinte();

    IconoMaterial _icono;
    QString _titulo;
    QString _descripcion;
    bool _valor;
    bool _activo;
    QRgb _color;
    std::function<void(bool)> _alCambiar;
    QWidget* _extra;
    Animacion* _tinte;
};

// La página en miniatura del PDF con el estilo dado y un contenido de muestra.
class APP_EXPORT VistaPaginaPdf : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ancho = 260;
    explicit VistaPaginaPdf(QWidget* padre = nullptr);
    void poner(const PdfEstiloConfig& estilo, const QString& nombreFormulario, const QImage& logo);
    QString tituloMostrado() const;
    bool conLogo() const { return !_logo.isNull(); }
    QSize sizeHint() const override { return {ancho, 368}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    PdfEstiloConfig _estilo;
    QString _nombre;
    QImage _logo;
    Animacion* _fundido;
};

// La sección del estilo del PDF de un formulario: colores, logo, empresa, subtítulo y pie, y la miniatura.
// Es de un formulario (su clave, "pdf_estilo_" y el id): otro formulario tiene la suya, nueva.
class APP_EXPORT EstiloPdfSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 tamanoMaximoLogo = 3'145'728;
    static constexpr int anchoEnDosColumnas = 560;

    EstiloPdfSection(TabFormulario* tab, QString formularioId, QWidget* padre = nullptr);

    const QString& formularioId() const { return _formularioId; }
    PdfEstiloConfig* estilo() const;
    // Desde la ruta de un archivo elegido: el tamaño, que sea una imagen, la subida y la ruta en el estilo.
    QCoro::Task<> _usarArchivo(QString ruta);
    void _seleccionarLogo();
    void _quitarLogo();
    void repintar();

    QLineEdit* empresaCtrl() const { return _empresaCtrl; }
    QLineEdit* subtituloCtrl() const { return _subtituloCtrl; }
    QLineEdit* pieCtrl() const { return _pieCtrl; }
    PiezasConstructor::MuestrasColor* paletaCabecera() const { return _paletaCabecera; }
    PiezasConstructor::MuestrasColor* paletaSeccion() const { return _paletaSeccion; }
    QPushButton* botonAnadirLogo() const { return _anadirLogo; }
    QPushButton* botonCambiarLogo() const { return _cambiarLogo; }
    QPushButton* botonQuitarLogo() const { return _quitarLogoBoton; }
    VistaPaginaPdf* vista() const { return _vista; }
    QBoxLayout* disposicion() const { return _disposicion; }
    bool subiendo() const { return _subiendo; }
    bool cargandoLogo() const { return _cargandoLogo; }
    const QImage& logo() const { return _logo; }
    QFileDialog* dialogo() const { return _dialogo; }

signals:
    void logoCambiado();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QCoro::Task<> _cargarLogoExistente();
    void _pintarLogo();

    QPointer<TabFormulario> _tab;
    QString _formularioId;
    QLineEdit* _subtituloCtrl;
    QLineEdit* _empresaCtrl;
    QLineEdit* _pieCtrl;
    PiezasConstructor::MuestrasColor* _paletaCabecera;
    PiezasConstructor::MuestrasColor* _paletaSeccion;
    QWidget* _sinLogo;
    QWidget* _conLogo;
    QPushButton* _anadirLogo;
    QPushButton* _cambiarLogo;
    QPushButton* _quitarLogoBoton;
    QLabel* _miniatura;
    VistaPaginaPdf* _vista;
    QBoxLayout* _disposicion;
    QImage _logo;
    bool _subiendo = false;
    bool _cargandoLogo = false;
    QPointer<QFileDialog> _dialogo;
};

// La primera pestaña del constructor, "Formulario": el formulario activo (elegir, nombrar, guardar, crear y
// borrar), su resumen, las dos opciones de envío y, con el PDF encendido, su estilo.
class APP_EXPORT TabFormulario : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoBotonesEnFila = 500;

    explicit TabFormulario(EntradasTabFormulario entradas, QWidget* padre = nullptr);

    void actualizar();
    const EntradasTabFormulario& entradas() const { return _e; }
    FormularioBuilderData& actual() const { return _e.actual(); }

    EstiloPdfSection* estiloPdf() const { return _estilo; }
    OpcionToggle* opcionPdf() const { return _opcionPdf; }
    OpcionToggle* opcionColaborativo() const { return _opcionColaborativo; }
    QStringList textosResumen() const;
    QList<bool> activosResumen() const;
    QBoxLayout* filaBotones() const { return _filaBotones; }

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _ponerEstilo();

    EntradasTabFormulario _e;
    QVBoxLayout* _columna;
    TabFormularioInterno::ResumenFormulario* _resumen;
    OpcionToggle* _opcionPdf;
    OpcionToggle* _opcionColaborativo;
    QWidget* _tarjetaCabecera;
    QBoxLayout* _filaBotones;
    QWidget* _tituloEstilo;
    QPointer<EstiloPdfSection> _estilo;
};
