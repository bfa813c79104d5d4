#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class Animacion;

// Una opción de un `DesplegableEditor`: el valor que representa (se compara por igualdad con el valor
// actual), lo que enseña, su icono opcional y un estilo de base opcional para la etiqueta (el desplegable
// pone siempre encima el tamaño y el color, y en la lista también el peso: solo se ven sus demás rasgos).
template <typename T> struct OpcionDesplegable
{
    T valor;
    QString etiqueta;
    IconoMaterial icono;
    std::optional<QFont> estilo{};
};

// El desplegable del editor: un campo de 36 de alto que abre su lista de opciones en el overlay del
// navegador raíz, anclada al campo. Solo informa de una elección con su acción de cambio (nunca cambia
// su valor él solo: quien lo usa le pone el nuevo con `setValor`); volver a elegir la opción actual solo
// cierra la lista. Se maneja con el puntero: no toma el foco ni atiende teclas.
//
//   ╭──────────────────────────╮  relleno rellenoCampo (blanco abierto), radio 10; borde del acento de 1,4
//   │ ic  Etiqueta          ⌄  │  abierto, gris de 1 bajo el puntero
//   ╰──────────────────────────╯
//   ╭──────────────────────────╮  6 más abajo (o más arriba si abajo no cabe), al menos 170 de ancho,
//   │ ic  Opción            ✓  │  filas de 38, hasta 320 de alto (luego se desplaza), radio 12,
//   │ ic  Opción               │  elevación 10; entra en 170 ms fundiéndose y creciendo desde el borde
//   ╰──────────────────────────╯  cercano al campo y sale en 120 ms
class APP_EXPORT DesplegableEditor : public QWidget
{
    Q_OBJECT
public:
    template <typename T>
    DesplegableEditor(std::optional<T> valor, QList<OpcionDesplegable<T>> opciones,
                      std::function<void(T)> alCambiar, QString marcador = QStringLiteral("Elegir…"),
                      std::optional<int> ancho = std::nullopt, QWidget* padre = nullptr)
        : DesplegableEditor(std::move(marcador), ancho, padre)
    {
        std::vector<Opcion> internas;
        internas.reserve(static_cast<size_t>(opciones.size()));
        for (auto& o : opciones)
            internas.push_back({QVariant::fromValue(o.valor), o.etiqueta, o.icono, o.estilo});
        _igual = [](const QVariant& a, const QVariant& b) { return a.value<T>() == b.value<T>(); };
        _alCambiar = [f = std::move(alCambiar)](const QVariant& v) {
            if (f)
                f(v.value<T>());
        };
        ponerOpciones(std::move(internas),
                      valor ? std::optional<QVariant>(QVariant::fromValue(*valor)) : std::nullopt);
    }
    ~DesplegableEditor() override;

    // El valor que se ve ahora (lo pone quien lo usa tras una elección); sin valor, ninguno.
    template <typename T> void setValor(std::optional<T> valor)
    {
        ponerValor(valor ? std::optional<QVariant>(QVariant::fromValue(*valor)) : std::nullopt);
    }

    struct Opcion
    {
        QVariant valor;
        QString etiqueta;
        IconoMaterial icono;
        std::optional<QFont> estilo;
    };
    const std::vector<Opcion>& opciones() const { return _opciones; }
    // La primera opción igual al valor actual, o -1.
    int indiceElegido() const { return _elegido; }
    QString marcador() const { return _marcador; }
    // Lo que enseña el campo: la etiqueta de la opción elegida o el marcador.
    QString textoMostrado() const;

    // La lista está abierta (también mientras se cierra).
    bool abierto() const;
    bool abreHaciaArriba() const { return _haciaArriba; }
    // La lista abierta (nula cerrada): un widget del overlay, en coordenadas del navegador raíz.
    QWidget* lista() const;
    // Desplazamiento vertical de la lista, en píxeles.
    int desplazamientoLista() const;
    // Rectángulo de la fila `indice` de la lista, en coordenadas de la lista (vacío cerrada).
    QRect rectFila(int indice) const;

    void abrir();
    void cerrar();
    // Elige la opción `indice` como un clic en su fila.
    void elegir(int indice);

    // Alto de la lista con `n` opciones y su desplazamiento inicial con la opción `indice` elegida.
    static int altoLista(int n);
    static int desplazamientoInicial(int indice);
    static constexpr int altoFila = 38;
    static constexpr int altoCampo = 36;
    static constexpr int altoMaximoLista = 320;
    static constexpr int anchoMinimoLista = 170;
    static constexpr int separacionLista = 6;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    DesplegableEditor(QString marcador, std::optional<int> ancho, QWidget* padre);
    void ponerOpciones(std::vector<Opcion> opciones, std::optional<QVariant> valor);
    void ponerValor(std::optional<QVariant> valor);
    void colocarLista();
    void vigilarAncestros(bool vigilar);
    void quitarLista();

    std::vector<Opcion> _opciones;
    std::optional<QVariant> _valor;
    int _elegido = -1;
    QString _marcador;
    std::function<bool(const QVariant&, const QVariant&)> _igual;
    std::function<void(const QVariant&)> _alCambiar;
    bool _haciaArriba = false;
    bool _cerrando = false;
    int _anchoAlAbrir = 0;
    // Estado de apertura del campo (su fondo, su borde y el giro de la flecha) y de la lista.
    Animacion* _apertura;
    Animacion* _giro;
    Animacion* _caja;
    // El borde gris del campo cerrado bajo el puntero.
    Animacion* _realce;
    QPointer<QWidget> _lista;
    QList<QPointer<QWidget>> _vigilados;
};
