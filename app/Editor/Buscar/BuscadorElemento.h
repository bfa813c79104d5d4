#pragma once

#include "app_export.h"

#include "BuscarElemento.h"

#include "Kit/Dialogos/DialogoEditor.h"

#include <QWidget>

class Animacion;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;

// La lista de resultados del buscador: una fila por resultado (icono del tipo, nombre cortado y, al final,
// una ficha con el nombre de su pantalla), pintadas solo las que se ven. La resaltada lleva un tinte del
// acento y su icono en el acento; el fondo cambia en 120 ms. El puntero encima resalta su fila y un clic
// la elige.
class APP_EXPORT ListaResultadosBusqueda final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int altoFila = 40;
    static constexpr int tamanoIcono = 18;

    explicit ListaResultadosBusqueda(QWidget* padre = nullptr);

    void ponerResultados(const QList<ResultadoBusqueda>* resultados);
    void resaltar(int indice);
    int resaltada() const { return _resaltada; }
    // La fila bajo un punto del widget, o −1.
    int filaEn(QPoint punto) const;
    QRect rectFila(int indice) const;
    // Cuánto lleva el cambio del resaltado (1: acabado).
    double cambio() const;

    QSize sizeHint() const override;

signals:
    void encima(int indice);
    void elegida(int indice);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    const QList<ResultadoBusqueda>* _resultados = nullptr;
    int _resaltada = -1;
    int _anterior = -1;
    Animacion* _cambio;
};

// El contenido del diálogo con su estado: el campo de la consulta, el índice resaltado y la lista (con su
// desplazamiento). Las flechas mueven el resaltado dando la vuelta en los extremos mientras hay resultados;
// Intro elige el resaltado.
class APP_EXPORT BuscadorElemento final : public QWidget
{
    Q_OBJECT
public:
    static constexpr double anchoDialogo = 520;
    static constexpr int altoResultados = 320;

    BuscadorElemento(ContextoDialogoEditor dialogo, Diagrama documento, const QString& pantallaActual,
                     QWidget* padre = nullptr);

    QLineEdit* campo() const { return _campo; }
    const QList<ResultadoBusqueda>& resultados() const { return _resultados; }
    int resaltado() const { return _resaltado; }
    ListaResultadosBusqueda* lista() const { return _lista; }
    QScrollArea* area() const { return _area; }
    // La nota que se ve ("Escribe para buscar.", "Nada coincide."), o vacía con resultados.
    QString nota() const;
    // Su segunda línea, la de las teclas; vacía si no se ve.
    QString pistaTeclas() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void rehacer();
    void resaltar(int indice);
    void elegir(int indice);

    ContextoDialogoEditor _dialogo;
    // Preparado al abrirse: las teclas solo buscan.
    IndiceBusqueda _indice;
    QList<ResultadoBusqueda> _resultados;
    int _resaltado = 0;
    QLineEdit* _campo = nullptr;
    QStackedWidget* _pila = nullptr;
    QLabel* _nota = nullptr;
    QLabel* _pista = nullptr;
    QScrollArea* _area = nullptr;
    ListaResultadosBusqueda* _lista = nullptr;
};
