#pragma once

#include "app_export.h"

#include "ListaMenuParametros.h"

#include "Dravium/CategoriaParametro.h"
#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class CampoBusquedaPanel;
class QLabel;
class QLineEdit;

// Lo que recibe el menú de parámetros de un equipo. El menú no guarda ninguna elección: pregunta y avisa
// por `preguntas`, y tras cada cambio vuelve a preguntar.
struct APP_EXPORT ArgumentosMenuParametros
{
    ControlDravium equipo;
    // En el orden en que se enseñan dentro de cada grupo.
    QList<ParametroControl> parametros;
    PreguntasMenuParametros preguntas;
    // En lugar del nombre del equipo en la cabecera.
    std::optional<QString> titulo;
    // Una línea gris bajo el título.
    std::optional<QString> subtitulo;
    // Con ella el pie ofrece "Cancelar" y un botón con este texto; sin ella, "Cerrar".
    std::optional<QString> etiquetaGuardar;
};

// Las categorías que aparecen entre `parametros`, en el orden fijo de las categorías.
APP_EXPORT QList<CategoriaParametro> categoriasPresentes(const QList<ParametroControl>& parametros);
// Las entradas de la lista: los parámetros de `categoria` (todos sin ella) cuyo nombre o descripción en
// minúsculas contiene `filtro` (ya en minúsculas y sin blancos a los lados), agrupados por categoría en su
// orden fijo, cada grupo con su subtítulo delante.
APP_EXPORT QList<EntradaMenuParametros> entradasMenuParametros(const QList<ParametroControl>& parametros,
                                                               std::optional<CategoriaParametro> categoria,
                                                               const QString& filtro);

// Un chip de categoría del menú: en el acento con texto blanco si está elegido, gris claro si no.
class APP_EXPORT ChipCategoriaMenu final : public QAbstractButton
{
    Q_OBJECT
public:
    ChipCategoriaMenu(QString texto, std::optional<CategoriaParametro> categoria, QWidget* padre = nullptr);
    std::optional<CategoriaParametro> categoria() const { return _categoria; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    std::optional<CategoriaParametro> _categoria;
};

// El menú de parámetros de un equipo: cabecera, búsqueda, chips de categoría (solo con más de una),
// la lista agrupada y el pie. Se cierra con verdadero (guardar), falso ("Cancelar") o sin valor.
//
//   ╭──────────────────────────────────────────╮
//   │ Nombre del equipo            ⛓ Sin conexión│
//   │ subtítulo                                 │
//   │ ╭ 🔍 Buscar parámetro...               ╮ │
//   │ (Todos) (Lectura) (Consigna) …            │
//   │───────────────────────────────────────────│
//   │ LECTURA                                   │
//   │ ☐ (ic) Descripción / nombre          📈   │
//   │                                  [Cerrar] │
//   ╰──────────────────────────────────────────╯   420 × 620 como mucho
class APP_EXPORT MenuParametrosDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoMaximo = 420;
    static constexpr int altoMaximo = 620;

    explicit MenuParametrosDialog(ArgumentosMenuParametros argumentos, QWidget* padre = nullptr);
    ~MenuParametrosDialog() override;

    ListaMenuParametros* lista() const { return _lista; }
    QLineEdit* buscador() const;
    QList<ChipCategoriaMenu*> chips() const { return _chips; }
    QLabel* titulo() const { return _titulo; }
    // Se enseña "Sin conexión" en la cabecera.
    bool sinConexion() const { return _sinConexion != nullptr; }
    QAbstractButton* botonGuardar() const { return _guardar; }
    QAbstractButton* botonCancelar() const { return _cancelar; }
    QAbstractButton* botonCerrar() const { return _cerrar; }
    // "Ningún parámetro coincide." está a la vista.
    bool sinCoincidencias() const;
    const QString& filtro() const { return _filtro; }
    std::optional<CategoriaParametro> categoria() const { return _categoria; }

    void _elegirCategoria(std::optional<CategoriaParametro> categoria);
    void _alCambiarTexto(const QString& texto);
    // Cierra con `resultado`; desde ahí no pregunta ni avisa a quien lo abrió.
    void _cerrarCon(std::optional<bool> resultado);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void _reconstruir();

    ArgumentosMenuParametros _argumentos;
    QString _filtro;
    std::optional<CategoriaParametro> _categoria;
    QLabel* _titulo = nullptr;
    QWidget* _sinConexion = nullptr;
    CampoBusquedaPanel* _buscador = nullptr;
    QList<ChipCategoriaMenu*> _chips;
    ListaMenuParametros* _lista = nullptr;
    QLabel* _vacio = nullptr;
    QAbstractButton* _guardar = nullptr;
    QAbstractButton* _cancelar = nullptr;
    QAbstractButton* _cerrar = nullptr;
    bool _cerrado = false;
};

// Abre el menú como diálogo en la ventana de `contexto` y espera cómo se cierra.
APP_EXPORT QCoro::Task<std::optional<bool>> mostrarMenuParametros(QWidget* contexto,
                                                                  ArgumentosMenuParametros argumentos);
