#pragma once

#include "app_export.h"

#include "ReglasSubcarpeta.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class AlmacenArchivos;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;

// Pinta `icono` en su color sobre una tesela redondeada de `fondo` que llena `caja`.
APP_EXPORT void pintarTeselaIcono(QPainter& pintor, const QRectF& caja, const IconoMaterial& icono,
                                  quint32 colorIcono, quint32 colorFondo, double radio);

// La cabecera de los diálogos de subcarpetas: `titulo` en blanco sobre el acento y la cruz de cerrar, que
// deja en `cerrar` (su nombre de objeto, `nombreCruz`).
APP_EXPORT QWidget* cabeceraSubcarpeta(const QString& titulo, const QString& nombreCruz,
                                       QAbstractButton*& cerrar, QWidget* padre);

// La rejilla de iconos del selector: primero los favoritos (con borde ámbar), luego los demás, en celdas
// cuadradas de `columnas` por fila con 8 de separación; solo pinta las filas que se ven. Sin iconos,
// el texto de «sin resultados». Un clic elige; mantener pulsado `pulsacionLargaMs` alterna el favorito.
class APP_EXPORT RejillaIconosSubcarpeta final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int separacion = 8;
    static constexpr int pulsacionLargaMs = 500;

    explicit RejillaIconosSubcarpeta(QWidget* padre = nullptr);

    void fijar(ReglasSubcarpeta::Rejilla rejilla, QSet<int> favoritos, QString textoVacio);
    void fijarColores(quint32 colorIcono, quint32 colorFondo);
    void fijarColumnas(int columnas);

    int columnas() const { return _columnas; }
    int cuantos() const { return static_cast<int>(_favoritos.size() + _otros.size()); }
    IconoMaterial icono(int indice) const;
    bool esFavorito(int indice) const;
    // La celda de la posición `indice`, en coordenadas de la rejilla.
    QRect celda(int indice) const;
    std::optional<int> indiceEn(QPoint punto) const;
    const QString& textoVacio() const { return _textoVacio; }

    std::function<void(IconoMaterial)> alElegir;
    std::function<void(IconoMaterial)> alPulsarLargo;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    int _lado(int ancho) const;
    void _cancelarPulsacion();

    QList<IconoMaterial> _favoritos;
    QList<IconoMaterial> _otros;
    QSet<int> _codigosFavoritos;
    QString _textoVacio;
    quint32 _colorIcono = 0;
    quint32 _colorFondo = 0;
    int _columnas = 6;
    std::optional<int> _pulsado;
    bool _largo = false;
    quint64 _temporizador = 0;
};

// El selector de iconos de una subcarpeta: cabecera, búsqueda (con su botón de borrar), la pista de los
// favoritos y la rejilla. Lee los favoritos al abrirse; mientras no llegan (o si falla) no hay ninguno.
// Cierra su diálogo con el código guardado del icono elegido; la cruz lo cierra sin icono.
//
//   ┌────────────────────────────────────┐
//   │ Selecciona un icono            [×] │ cabecera en el acento
//   │ [🔍 Buscar icono… (carpeta, …)  ×] │
//   │ Mantén pulsado para añadir a fav…  │
//   │ ┌──┐┌──┐┌──┐┌──┐┌──┐┌──┐           │ 6 columnas (4 en una ventana de menos de 500)
//   │ │★ ││★ ││  ││  ││  ││  │  …        │ favoritos primero, con borde ámbar
//   │ └──┘└──┘└──┘└──┘└──┘└──┘           │ la rejilla ocupa el 55 % del alto de la ventana
//   └────────────────────────────────────┘
class APP_EXPORT SelectorIconosSubcarpeta final : public QWidget
{
    Q_OBJECT
public:
    SelectorIconosSubcarpeta(AlmacenArchivos* almacen, quint32 colorIcono, quint32 colorFondo, QSize ventana,
                             QWidget* padre = nullptr);

    QLineEdit* campoBusqueda() const { return _busqueda; }
    QAbstractButton* botonBorrar() const { return _borrar; }
    QAbstractButton* botonCerrar() const { return _cerrar; }
    QScrollArea* area() const { return _area; }
    RejillaIconosSubcarpeta* rejilla() const { return _rejilla; }
    QLabel* pista() const { return _pista; }
    const QSet<int>& favoritos() const { return _favoritos; }
    bool compacto() const { return _compacto; }
    QSize tamanoDialogo(QSize ventana) const;

    // Alterna el favorito de `icono` en el backend y, si lo hizo, en la rejilla.
    QCoro::Task<> alternarFavorito(IconoMaterial icono);

signals:
    // Los favoritos llegaron del backend o cambiaron.
    void favoritosCambiados();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QCoro::Task<> _cargarFavoritos();
    void _filtrar();

    QPointer<AlmacenArchivos> _almacen;
    QSet<int> _favoritos;
    QSet<int> _enCurso;
    bool _compacto = false;
    int _altoRejilla = 0;
    QLineEdit* _busqueda = nullptr;
    QAbstractButton* _borrar = nullptr;
    QAbstractButton* _cerrar = nullptr;
    QScrollArea* _area = nullptr;
    RejillaIconosSubcarpeta* _rejilla = nullptr;
    QLabel* _pista = nullptr;
};

// Abre el selector en un diálogo; el icono elegido, o ninguno.
APP_EXPORT QCoro::Task<std::optional<IconoMaterial>>
elegirIconoSubcarpeta(QWidget* contexto, AlmacenArchivos* almacen, quint32 colorIcono, quint32 colorFondo);
