#pragma once

// "Biblioteca de diagnósticos": el diálogo en que se escriben las fichas de reglas, una por modelo de
// equipo del cloud. Lista las fichas de `diagnosticos_modelos`, crea una a partir de un equipo de la
// instalación que se edita, abre una cada vez en el editor de la derecha, la guarda y la borra, y nunca
// pierde cambios sin preguntar (tampoco al cerrar por la barrera o con Escape).
//
//   co_await abrirBibliotecaDiagnosticos(this, instalacion.cloudUuid, usuario.tokenCloud);

#include "app_export.h"

#include "EditorFicha.h"
#include "Vivo/Diagnostico/DiagnosticosRepositorio.h"

#include "Dravium/ControlDravium.h"
#include "Kit/Dialogos/DialogoEditor.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class DraviumCliente;
class QScrollArea;
class QVBoxLayout;

namespace BibliotecaDiagnosticos {

// Una ficha de la lista: chip, nombre y "Sin guardar" o su número de reglas.
class APP_EXPORT FilaFicha final : public QAbstractButton
{
    Q_OBJECT
public:
    FilaFicha(FichaDiagnostico ficha, bool abierta, bool sinGuardar, QWidget* padre = nullptr);
    const FichaDiagnostico& ficha() const { return _ficha; }
    bool abierta() const { return _abierta; }
    QString subtitulo() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    FichaDiagnostico _ficha;
    bool _abierta;
    bool _sinGuardar;
    bool _encima = false;
};

// El contenido del diálogo con su estado.
class APP_EXPORT Biblioteca final : public QWidget
{
    Q_OBJECT
public:
    // Sin `repositorio`, uno propio con el cliente del backend de la aplicación. `alto`: el del contenido.
    Biblioteca(ContextoDialogoEditor d, std::optional<QString> cloudUuid, std::optional<QString> token,
               DiagnosticosRepositorio* repositorio, int alto, QWidget* padre = nullptr);
    ~Biblioteca() override;

    const std::optional<QList<FichaDiagnostico>>& fichas() const { return _fichas; }
    bool cargaFallida() const { return _cargaFallida; }
    const std::optional<FichaDiagnostico>& abierta() const { return _abierta; }
    bool sinGuardar() const { return _sinGuardar; }
    bool guardando() const { return _guardando; }

    QAbstractButton* botonNueva() const { return _nueva; }
    QAbstractButton* botonGuardar() const { return _guardar; }
    QAbstractButton* botonBorrar() const { return _borrarFicha; }
    QAbstractButton* botonCerrar() const { return _cerrar; }
    QList<FilaFicha*> filas() const;
    // Nulo sin ficha abierta.
    EditorFicha* editor() const { return _editor; }
    // El texto de la columna de la lista cuando no hay filas ("No se pudo leer…", "Todavía no hay fichas.").
    QString avisoLista() const;

    // Lo que hacen los botones y las filas.
    QCoro::Task<> abrir(FichaDiagnostico ficha);
    QCoro::Task<> nueva();
    QCoro::Task<> guardar();
    QCoro::Task<> borrar();
    QCoro::Task<> pedirCierre();
    void editar(std::function<FichaDiagnostico(const FichaDiagnostico&)> cambio);
    QCoro::Task<std::optional<ParametroControl>> elegirParametro(bool ajustables);

private:
    QCoro::Task<> _cargar();
    QCoro::Task<bool> _descartarCambios();
    QCoro::Task<std::optional<QList<QVariant>>> _equipos();
    void _ponerAbierta(std::optional<FichaDiagnostico> ficha, bool sinGuardar);
    void _actualizar();
    void _rehacerLista();
    void _rehacerPanel();
    void _aviso(const QString& texto, bool error);

    ContextoDialogoEditor _d;
    std::optional<QString> _cloud;
    std::optional<QString> _token;
    QPointer<DiagnosticosRepositorio> _repositorio;
    QPointer<DraviumCliente> _cliente;

    std::optional<QList<FichaDiagnostico>> _fichas;
    bool _cargaFallida = false;
    std::optional<FichaDiagnostico> _abierta;
    bool _sinGuardar = false;
    bool _guardando = false;
    bool _preguntandoCierre = false;

    QAbstractButton* _nueva;
    QScrollArea* _lista;
    QString _firmaLista;
    QWidget* _panel;
    QVBoxLayout* _capaPanel;
    QPointer<QWidget> _vistaPanel;
    QPointer<EditorFicha> _editor;
    QString _modeloEnPanel;
    bool _hayPanel = false;
    QAbstractButton* _borrarFicha;
    QAbstractButton* _cerrar;
    QAbstractButton* _guardar;
};

// El alto del contenido en una ventana de ese alto: la ventana menos 220, entre 420 y 820.
APP_EXPORT int altoContenido(int altoVentana);

} // namespace BibliotecaDiagnosticos

// Abre la biblioteca sobre `contexto` y acaba cuando se cierra. `cloudUuid` y `token` (los dos pueden faltar)
// son los de la instalación cuyo diagrama se edita: sin ellos no se crean fichas nuevas, pero se listan,
// abren, guardan y borran. `repositorio`: el de las fichas (sin él, uno con el cliente de la aplicación).
APP_EXPORT QCoro::Task<> abrirBibliotecaDiagnosticos(QWidget* contexto, std::optional<QString> cloudUuid,
                                                     std::optional<QString> token,
                                                     DiagnosticosRepositorio* repositorio = nullptr);
