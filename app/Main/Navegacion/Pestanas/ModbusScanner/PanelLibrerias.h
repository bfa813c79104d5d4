#pragma once

#include "app_export.h"

#include "LibreriaModbus.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class Animacion;
class DesplegableEditor;
class ModbusScannerController;
class QFileDialog;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// Una tarjeta del historial: el archivo, sus puntos y la fecha; un toque la elige y su icono la borra.
class APP_EXPORT TarjetaHistorialLibreria : public QWidget
{
    Q_OBJECT
public:
    TarjetaHistorialLibreria(const ModbusLibrary& libreria, bool seleccionada, std::function<void()> alTocar,
                             std::function<void()> alBorrar, QWidget* padre = nullptr);
    QString linea() const;
    bool seleccionada() const { return _seleccionada; }
    QRect zonaBorrar() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    QString _nombre;
    int _puntos;
    QDateTime _fecha;
    bool _seleccionada;
    std::function<void()> _alTocar;
    std::function<void()> _alBorrar;
};

// La tarjeta de las librerías del escáner: importa una librería de un libro de Excel (soltándolo o
// eligiéndolo), lista las importadas, las borra y abre una ventana de librería para un esclavo. La velocidad
// y la paridad del formulario se toman del controlador la primera vez que hacen falta; después, los cambios
// del escáner no llegan al panel.
class APP_EXPORT PanelLibrerias : public QWidget
{
    Q_OBJECT
public:
    explicit PanelLibrerias(ModbusScannerController* controlador, QWidget* padre = nullptr);
    ~PanelLibrerias() override;

    const std::vector<ModbusLibrary>& historial() const { return _historial; }
    bool cargandoHistorial() const { return _cargandoHistorial; }
    bool procesando() const { return _procesando; }
    bool arrastrandoEncima() const { return _arrastrando; }
    const std::optional<ModbusLibrary>& seleccionada() const { return _seleccionada; }
    QString textoEsclavo() const;
    QString textoDesplazamiento() const;
    std::optional<int> baudRateFormulario() const { return _baudRate; }
    std::optional<Paridad> paridadFormulario() const { return _paridad; }
    const std::optional<QString>& errorFormulario() const { return _errorFormulario; }

    // Las piezas que toca el usuario.
    QWidget* zonaSoltar() const { return _zona; }
    // El diálogo para elegir un libro, mientras está abierto.
    QFileDialog* dialogoArchivo() const { return _dialogo; }
    QWidget* formulario() const { return _formulario; }
    QLineEdit* campoEsclavo() const { return _esclavo; }
    QLineEdit* campoDesplazamiento() const { return _desplazamiento; }
    DesplegableEditor* desplegableBaudios() const { return _baudios; }
    DesplegableEditor* desplegableParidad() const { return _paridades; }
    QAbstractButton* botonAbrir() const { return _abrir; }
    QAbstractButton* botonCancelar() const { return _cancelar; }
    std::vector<TarjetaHistorialLibreria*> tarjetas() const;
    QLabel* tituloFormulario() const { return _titulo; }

    // Importa un archivo .xlsx (la ruta de un archivo local); mientras otro se importa no hace nada.
    QCoro::Task<> procesarArchivo(QString ruta);
    // Lo soltado en la zona: el primer archivo, si no hay otro en curso.
    void soltarArchivos(const QList<QUrl>& urls);
    void elegirArchivo();
    void seleccionar(const ModbusLibrary& libreria);
    void cancelarSeleccion();
    void confirmarAplicar();
    void eliminarDeHistorial(const QString& clave);

signals:
    // Abrir una ventana de librería para ese esclavo, con ese desplazamiento y esa línea serie.
    void abrirLibreria(const ModbusLibrary& libreria, int esclavo, int desplazamiento, int baudRate,
                       Paridad paridad);
    void cambiado();

protected:
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void cargarHistorial();
    void feedback(const QString& mensaje, bool esError);
    void refrescar();
    void refrescarHistorial();
    void fijarArrastrando(bool arrastrando);

    QPointer<ModbusScannerController> _controlador;
    std::vector<ModbusLibrary> _historial;
    bool _cargandoHistorial = true;
    bool _historialPedido = false;
    bool _procesando = false;
    bool _arrastrando = false;
    std::optional<ModbusLibrary> _seleccionada;
    std::optional<int> _baudRate;
    std::optional<Paridad> _paridad;
    std::optional<QString> _errorFormulario;

    QVBoxLayout* _columna = nullptr;
    QWidget* _zona = nullptr;
    Animacion* _animArrastre = nullptr;
    QWidget* _formulario = nullptr;
    Animacion* _animFormulario = nullptr;
    QLabel* _titulo = nullptr;
    QLabel* _lineaPuntos = nullptr;
    QPointer<QFileDialog> _dialogo;
    QLineEdit* _esclavo = nullptr;
    QLineEdit* _desplazamiento = nullptr;
    DesplegableEditor* _baudios = nullptr;
    DesplegableEditor* _paridades = nullptr;
    QLabel* _error = nullptr;
    QAbstractButton* _abrir = nullptr;
    QAbstractButton* _cancelar = nullptr;
    QScrollArea* _lista = nullptr;
    QWidget* _contenidoLista = nullptr;
    QWidget* _anillo = nullptr;
};
