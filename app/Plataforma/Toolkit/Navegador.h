#pragma once

#include "app_export.h"

#include "OpcionesModal.h"
#include "Ruta.h"
#include "Transicion.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class Overlay;

// Pila de rutas dentro de un widget, con transiciones y un overlay por encima. Las páginas y los
// diálogos pasan a ser hijos del navegador y se destruyen al salir de la pila.
//
//   ┌ Navegador ─────────────────────────┐
//   │ página 0 (oculta bajo la 1)        │
//   │ página 1                           │  ← z: en orden de apertura, rutas y
//   │ ▒▒ barrera ▒▒ [ diálogo ] ▒▒▒▒▒▒▒  │    entradas del overlay mezcladas
//   │ entrada del overlay (mensaje)      │
//   └────────────────────────────────────┘
class APP_EXPORT Navegador : public QWidget
{
    Q_OBJECT
public:
    explicit Navegador(QWidget* padre = nullptr);
    ~Navegador() override;

    // Abre una página encima. Devuelve su ruta (para esperar su resultado).
    Ruta* empujar(QWidget* pagina, Transicion transicion = Transicion::porDefecto());
    // Abre una ruta modal con `contenido`.
    Ruta* empujarModal(QWidget* contenido, OpcionesModal opciones = {});
    // Saca la ruta de arriba con `resultado`. No saca la única página que queda: devuelve false.
    bool sacar(std::optional<QVariant> resultado = std::nullopt);
    // Una petición de volver (la flecha de una barra, la tecla o el botón de atrás): saca la ruta de arriba
    // como `sacar` salvo que su página la retenga (`Ruta::retenerAtras`, que se consulta también con una sola
    // página). Verdadero si la sacó.
    bool atras();
    // Saca una ruta concreta, esté donde esté (sin transición si no es la de arriba).
    bool sacarRuta(Ruta* ruta, std::optional<QVariant> resultado = std::nullopt);
    // Sustituye la ruta de arriba por una página nueva (la sustituida concluye sin resultado).
    Ruta* reemplazar(QWidget* pagina, Transicion transicion = Transicion::porDefecto());
    // Deja `pagina` como única ruta: todas las demás concluyen sin resultado.
    Ruta* reemplazarTodas(QWidget* pagina, Transicion transicion = Transicion::porDefecto());

    bool puedeSacar() const;
    int profundidad() const { return static_cast<int>(_rutas.size()); }
    Ruta* rutaSuperior() const { return _rutas.isEmpty() ? nullptr : _rutas.last(); }
    QList<Ruta*> rutas() const { return _rutas; }
    // La ruta que aloja `widget` (la página, el diálogo o algo dentro de ellos), o nullptr.
    Ruta* rutaDe(const QWidget* widget) const;
    // Hay una transición en curso.
    bool enTransicion() const;

    Overlay* overlay() const { return _overlay; }

    // El navegador más cercano por encima de `widget` (él mismo si lo es) y el más externo.
    static Navegador* de(const QWidget* widget);
    static Navegador* raizDe(const QWidget* widget);

signals:
    void rutasCambiadas();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    // Escape que nadie se quedó, venga de la ruta que venga: cierra la ruta modal de arriba si lo
    // permite y no sigue hacia fuera mientras haya una.
    void keyPressEvent(QKeyEvent* evento) override;
    // El botón de atrás del ratón que nadie se quedó: una petición de volver.
    void mousePressEvent(QMouseEvent* evento) override;

private:
    Ruta* abrir(QWidget* pagina, Transicion transicion, std::optional<OpcionesModal> modal, bool animar);
    void cerrar(Ruta* ruta, std::optional<QVariant> resultado, bool animar);
    void retirar(Ruta* ruta);
    void actualizarVisibles();
    friend class Overlay;

    QList<Ruta*> _rutas;
    QList<QPointer<QWidget>> _retirados;
    Overlay* _overlay;
    int _transiciones = 0;
};
