#pragma once

// La sección de un historial de alarmas (`_SeccionAlarmas`): de qué equipos (uno, varios o todos los de la
// instalación), el título y los filtros con que empieza la lista (periodo, niveles, solo las que siguen en
// curso y si el usuario puede cambiarlos). No guarda nada: se rehace desde el elemento en cada aviso del
// controlador y cada control escribe una copia cambiada.

#include "CamposPropiedades.h"
#include "ElegirFuente.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Dravium/SeveridadAlarma.h"
#include "Kit/Pintores/IconoMaterial.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <memory>

class Animacion;
namespace Propiedades {
struct ContextoSeccion;
} // namespace Propiedades
class QLabel;

namespace Propiedades {

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// Los niveles de los chips, del más grave al más leve.
APP_EXPORT const QList<SeveridadAlarma>& nivelesChips();
// Los niveles guardados, en su orden y sin repetir (un código que no es de ningún nivel cuenta como "Sin
// severidad").
APP_EXPORT QList<SeveridadAlarma> nivelesGuardados(const QStringList& severidades);
// Un chip se ve elegido con la lista vacía (todos) o si su nivel está en ella.
APP_EXPORT bool nivelElegido(const QStringList& severidades, SeveridadAlarma nivel);
// Tocar el chip de `nivel`: desde los cinco (lista vacía) o desde los guardados, quita o añade el nivel; con
// los cinco o ninguno queda vacía, si no, los códigos en ese orden (el añadido, al final).
APP_EXPORT QStringList severidadesTrasTocar(const QStringList& severidades, SeveridadAlarma nivel);
// `_anadir`: el equipo elegido se añade a la lista (o la sustituye); sin id, todos los equipos. Un equipo que
// ya estaba deja el mismo elemento.
APP_EXPORT std::shared_ptr<const ElementoAlarmas>
alarmasConEquipoElegido(const std::shared_ptr<const ElementoAlarmas>& alarmas, const EquipoElegido& elegido,
                        bool sustituir);
// Sin el equipo de esa fila; sin ninguno, todos los equipos.
APP_EXPORT std::shared_ptr<const ElementoAlarmas> alarmasSinEquipo(const ElementoAlarmas& alarmas,
                                                                   int indice);
// "Quitar (todos los equipos)" con uno, "Quitar este equipo" con más.
APP_EXPORT QString ayudaQuitarEquipo(qsizetype equipos);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// `_FilaEquipoAlarmas`: una caja gris clara de al menos 46 de alto con el icono (18, en el acento), el texto
// (13,5 seminegrita, una línea cortada con puntos) y el control del final.
class APP_EXPORT FilaEquipoAlarmas : public CajaIconoPanel
{
    Q_OBJECT
public:
    explicit FilaEquipoAlarmas(QWidget* control, QWidget* padre = nullptr);
    void fijar(IconoMaterial icono, const QString& texto);
    QWidget* control() const { return _control; }
    QString texto() const { return _texto; }
    QLabel* etiqueta() const { return _etiqueta; }

private:
    void cortar() override;

    QString _texto;
    QLabel* _etiqueta;
    QWidget* _control;
};

// `_ChipNivel`: el punto de 9 en el color del nivel y su nombre; elegido, con el fondo y el borde de su
// color; si no, gris. El cambio se anima en 160 ms.
class APP_EXPORT ChipNivel : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracion{160};

    explicit ChipNivel(SeveridadAlarma nivel, QWidget* padre = nullptr);
    void fijar(bool elegido, std::function<void()> alTocar);
    SeveridadAlarma nivel() const { return _nivel; }
    bool elegido() const { return _elegido; }
    bool animando() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    SeveridadAlarma _nivel;
    bool _elegido = false;
    bool _fijado = false;
    std::function<void()> _alTocar;
    Animacion* _anim;
};

// "Niveles" y los cinco chips en filas que se parten, a 6.
class APP_EXPORT FilaNiveles : public QWidget
{
    Q_OBJECT
public:
    explicit FilaNiveles(QWidget* padre = nullptr);
    void fijar(const QStringList& severidades, std::function<void(SeveridadAlarma)> alTocar);
    const QList<ChipNivel*>& chips() const { return _chips; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    int colocar(int ancho, bool mover) const;

    QLabel* _etiqueta;
    QList<ChipNivel*> _chips;
};

// Las filas de la sección para el historial `elemento`: una sola fila con sus propios bloques.
APP_EXPORT QList<FilaPropiedades> seccionAlarmas(const ContextoSeccion& contexto,
                                                 const PunteroElemento& elemento);

} // namespace Propiedades
