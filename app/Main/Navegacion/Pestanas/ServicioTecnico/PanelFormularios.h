#pragma once

#include "app_export.h"

#include "Editor/FormularioPublicado.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class Animacion;
class EsqueletoLista;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// Un formulario de la lista: la barra de acento a la izquierda, el icono en su cuadro, el nombre (dos
// líneas), su resumen, la marca de borrador y el chip colaborativo. Entra una vez, con su retraso por
// posición, fundiéndose desde 14 a la izquierda.
//
//   ▌┌──┐ Nombre del formulario            ✎  (👥)
//   ▌└──┘ 2 secciones · 5 campos
class APP_EXPORT TileFormulario : public QWidget
{
    Q_OBJECT
public:
    TileFormulario(const FormularioPublicado& formulario, IconoMaterial icono, bool actual, bool conBorrador,
                   int posicionEntrada, QWidget* padre = nullptr);

    const QString& idFormulario() const { return _id; }
    bool esActual() const { return _actual; }
    bool conBorrador() const { return _conBorrador; }
    QString resumen() const { return _resumen; }
    QSize sizeHint() const override;
    int heightForWidth(int ancho) const override;
    bool hasHeightForWidth() const override { return true; }

signals:
    void tocado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    QRect rectoBorrador() const;

    QString _id;
    QString _nombre;
    QString _resumen;
    IconoMaterial _icono;
    bool _actual;
    bool _conBorrador;
    bool _colaborativo;
    bool _entrado = false;
    Animacion* _acento;
    Animacion* _encima;
    Animacion* _entrada;
    QWidget* _chip = nullptr;
};

// El panel de la lista de formularios (disposición de dos paneles): cabecera con el total y el botón de
// actualizar, la búsqueda (con más de 6 formularios) y los formularios que coinciden, el esqueleto mientras
// carga o el estado vacío.
class APP_EXPORT PanelFormularios : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ancho = 310;
    static constexpr int minimoParaBuscar = 7;

    explicit PanelFormularios(QWidget* padre = nullptr);

    // Lo que muestra; reconstruye los formularios si algo cambió.
    void mostrar(const QList<FormularioPublicado>& formularios, bool cargando, const QString& idActual,
                 const QSet<QString>& conBorrador,
                 const std::function<IconoMaterial(const FormularioPublicado&)>& icono);
    const QString& busqueda() const { return _busqueda; }
    void setBusqueda(const QString& texto);
    QLineEdit* cajaBusqueda() const { return _caja; }
    QList<TileFormulario*> tiles() const;

signals:
    // Una posición de la lista completa.
    void seleccionar(int posicion);
    void recargar();

private:
    void reconstruir();

    QList<FormularioPublicado> _formularios;
    bool _cargando = true;
    QString _idActual;
    QSet<QString> _conBorrador;
    std::function<IconoMaterial(const FormularioPublicado&)> _icono;
    QString _busqueda;
    quint64 _firma = 0;
    QLabel* _total;
    Animacion* _fundidoTotal;
    QToolButton* _refrescar;
    QWidget* _marcoCaja;
    QLineEdit* _caja;
    QToolButton* _limpiar;
    QScrollArea* _desplazable;
    QWidget* _contenido;
    QVBoxLayout* _columna;
    EsqueletoLista* _esqueleto;
    QWidget* _vacio;
    QLabel* _vacioTitulo;
    QLabel* _vacioTexto;
};
