#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class Animacion;

// Paginador horizontal de la disposición estrecha: una página por pestaña, que se pasan deslizando
// (con rebote en los extremos) o animando. Solo viven las páginas a la vista; las crea una función.
// Avisa de cada página por la que pasa.
class APP_EXPORT PaginadorMovil : public QWidget
{
    Q_OBJECT
public:
    using Crear = std::function<QWidget*(int indice)>;

    PaginadorMovil(Crear crear, QWidget* padre = nullptr);

    void setNumeroPaginas(int numero);
    int numeroPaginas() const { return _numero; }
    // Va a la página: en 320 ms (ease-out cúbica) o al instante.
    void irA(int indice, bool animar);
    int paginaVisible() const;
    // Se puede deslizar con el puntero (no mientras se firma).
    void setDeslizable(bool deslizable) { _deslizable = deslizable; }
    // Vuelve a crear las páginas a la vista (la lista de pestañas cambió).
    void reconstruir();
    QWidget* pagina(int indice) const;
    // Saca la página viva de `indice` sin destruirla (pasa a la otra disposición); nullptr si no vive.
    QWidget* soltar(int indice);
    // Con `numero` páginas, muestra `pagina`, ya hecha, como la de `indice` y va a ella sin animar y sin
    // avisar (pasa a ser su dueño); las demás vivas se quitan.
    void adoptar(int indice, QWidget* pagina, int numero);
    // Desliza como lo haría el puntero (píxeles, positivo hacia la derecha) y suelta.
    void deslizar(double dx);

signals:
    void paginaCambiada(int indice);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void colocar();
    void vigilar(QWidget* widget);
    void setDesplazamiento(double desplazamiento);
    void asentar();

    Crear _crear;
    int _numero = 0;
    double _desplazamiento = 0; // en páginas
    double _desde = 0, _hasta = 0;
    int _ultimaAvisada = 0;
    bool _deslizable = true;
    std::map<int, QPointer<QWidget>> _paginas;
    Animacion* _anim;

    std::optional<QPointF> _pulsacion;
    bool _arrastrando = false;
    double _desplazamientoInicio = 0;
    QPointer<QWidget> _pulsado;
};
