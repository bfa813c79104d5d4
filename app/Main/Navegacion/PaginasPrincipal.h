#pragma once

#include "app_export.h"

#include "TablaPestanas.h"

#include <QObject>
#include <QPointer>

#include <vector>

class AreaPaginas;
class ContextoShell;
class PaginadorMovil;
class QWidget;

// Las páginas de las pestañas de la pantalla principal, que crea la fila de cada una con el contexto
// del shell: en la disposición ancha una viva en el área de páginas, reutilizada mientras su fila
// sepa ponerla al día; en la estrecha las del paginador, apartadas de la barra inferior.
class APP_EXPORT PaginasPrincipal : public QObject
{
    Q_OBJECT
public:
    using Fila = TablaPestanas::Fila;

    // El área va en `ancho` y el paginador en `estrecho`.
    PaginasPrincipal(ContextoShell& shell, QWidget* ancho, QWidget* estrecho, QObject* padre = nullptr);

    AreaPaginas* area() const { return _area; }
    PaginadorMovil* paginador() const { return _paginador; }
    const std::vector<const Fila*>& filas() const { return _filas; }
    // Las entradas de menú de las filas, en su orden.
    const std::vector<NavItem>& items() const { return _items; }
    void setFilas(std::vector<const Fila*> filas);

    // La página de `indice` en la disposición dada.
    QWidget* pagina(int indice, bool movil) const;
    // Ancha: la página de `indice`, entrando desde la derecha con `haciaDelante`.
    void mostrar(int indice, bool haciaDelante, bool animar);
    // Rehace las páginas de la disposición dada, con `indice` a la vista.
    void refrescarVivas(int indice, bool haciaDelante, bool movil);
    // Las páginas de la disposición que se deja se quitan.
    void vaciar(bool movil);
    // Cambio de disposición (hacia la estrecha con `aMovil`): la página viva de `indice` pasa tal cual a
    // la nueva, con lo que tenga abierto; las demás de la que se deja se quitan.
    void trasladar(int indice, bool haciaDelante, bool aMovil);
    // Pone al día la página de `posicion` si está viva (en la ancha, si es la de `indiceActual`).
    void refrescar(int posicion, int indiceActual, bool movil);

private:
    QWidget* crear(int indice);
    bool actualizar(QWidget* pagina, int indice);

    ContextoShell& _shell;
    AreaPaginas* _area;
    PaginadorMovil* _paginador;
    std::vector<const Fila*> _filas;
    std::vector<NavItem> _items;
    QPointer<QWidget> _viva; // la página de la disposición ancha
    const Fila* _vivaDe = nullptr;
};
