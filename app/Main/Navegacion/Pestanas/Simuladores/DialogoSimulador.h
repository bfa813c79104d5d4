#pragma once

#include "app_export.h"

#include "Simulador.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Vivo/Bibliotecas/FuncionesHtml.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class BotonDialogoPrincipal;
class BotonDialogoSecundario;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class SimuladoresRepositorio;

// El diálogo de subir un simulador nuevo o editar uno (nombre, tipo de equipo con sugerencias, descripción y,
// opcional al editar, un archivo HTML nuevo que se sube como otra versión). Cierra con verdadero al guardar.
class APP_EXPORT DialogoSimulador final : public QWidget
{
    Q_OBJECT
public:
    // Hace la miniatura de un HTML (sin ella, `miniaturaHtml`).
    using Fotografo = std::function<QCoro::Task<std::optional<QByteArray>>(QString html)>;

    DialogoSimulador(ContextoDialogoEditor dialogo, SimuladoresRepositorio* repositorio,
                     std::optional<Simulador> simulador, QStringList conocidos, Fotografo fotografo = {});

    QLineEdit* nombre() const { return _nombre; }
    QLineEdit* equipo() const { return _equipo; }
    QPlainTextEdit* descripcion() const { return _descripcion; }
    QWidget* filaArchivo() const { return _fila; }
    BotonDialogoPrincipal* principal() const { return _principal; }
    // El texto del error bajo los campos (vacío sin error).
    QString error() const;
    bool guardando() const { return _guardando; }
    const std::optional<ArchivoHtml>& archivo() const { return _archivo; }
    QStringList chips() const;
    void pulsarChip(const QString& texto);

    QCoro::Task<> elegir();
    QCoro::Task<> guardar();

private:
    void _fijarError(std::optional<QString> error);
    void _actualizar();
    void _pintarFila();
    void _ponerChips();

    ContextoDialogoEditor _dialogo;
    QPointer<SimuladoresRepositorio> _repo;
    std::optional<Simulador> _simulador;
    QStringList _conocidos;
    Fotografo _fotografo;
    std::optional<ArchivoHtml> _archivo;
    bool _guardando = false;
    QString _progreso;
    QWidget* _fila = nullptr;
    QLabel* _textoFila = nullptr;
    QLabel* _iconoFila = nullptr;
    QLineEdit* _nombre = nullptr;
    QLineEdit* _equipo = nullptr;
    QWidget* _chips = nullptr;
    QPlainTextEdit* _descripcion = nullptr;
    QLabel* _error = nullptr;
    BotonDialogoSecundario* _cancelar = nullptr;
    BotonDialogoPrincipal* _principal = nullptr;
};

// Abre el diálogo; verdadero si se guardó.
APP_EXPORT QCoro::Task<bool> mostrarDialogoSimulador(QWidget* contexto, SimuladoresRepositorio* repositorio,
                                                     std::optional<Simulador> simulador,
                                                     QStringList conocidos,
                                                     DialogoSimulador::Fotografo fotografo = {});
