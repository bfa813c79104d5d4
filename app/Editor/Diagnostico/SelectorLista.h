#pragma once

// El elector de una lista en un diálogo de la biblioteca de diagnósticos: buscador, espera, filas o aviso.

#include "GlifosBiblioteca.h"
#include "RotulosBiblioteca.h"

#include "Kit/Dialogos/DialogoEditor.h"

#include "app_export.h"

#include <QCoroTask>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QScrollArea;

namespace BibliotecaDiagnosticos {

// Una fila del elector de lista.
struct FilaLista
{
    IconoMaterial icono;
    bool marcado = false;
    QString subtitulo;
    QString titulo;
};

struct OpcionesSelectorLista
{
    QString titulo;
    QString subtitulo;
    IconoMaterial icono;
    // La lista pendiente: nada si no se pudo leer.
    std::function<QCoro::Task<std::optional<QList<QVariant>>>()> cargar;
    std::function<QString(const QVariant&)> texto;
    std::function<bool(const QVariant&, const QVariant&)> menor;
    std::function<FilaLista(const QVariant&)> fila;
    QString textoVacio;
};

// El contenido del diálogo del elector de lista: buscador, espera, filas o aviso.
class APP_EXPORT SelectorLista final : public QWidget
{
    Q_OBJECT
public:
    SelectorLista(ContextoDialogoEditor d, OpcionesSelectorLista opciones, QWidget* padre = nullptr);

    QLineEdit* buscador() const { return _buscar; }
    bool cargando() const { return !_lista.has_value(); }
    // Los títulos de las filas a la vista, en orden.
    QStringList titulos() const;
    QList<QAbstractButton*> filas() const;
    // El texto del aviso a la vista (vacío si hay filas o espera).
    QString aviso() const;

private:
    QCoro::Task<> _cargar();
    void _rehacer();

    ContextoDialogoEditor _d;
    OpcionesSelectorLista _opciones;
    std::optional<std::optional<QList<QVariant>>> _lista;
    QString _filtro;
    QLineEdit* _buscar = nullptr;
    QScrollArea* _area = nullptr;
};

// Muestra el elector de lista; la fila elegida, o nada.
APP_EXPORT QCoro::Task<std::optional<QVariant>> elegirDeLista(QWidget* contexto,
                                                              OpcionesSelectorLista opciones);

} // namespace BibliotecaDiagnosticos
