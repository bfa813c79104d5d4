#pragma once

#include "app_export.h"

#include "PlantillasDiagrama.h"

#include <QHash>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class QTimer;

namespace PanelPlantillasInterno {
class CabeceraGrupo;
class SeccionGrupo;
class ListaSecciones;
} // namespace PanelPlantillasInterno

// Lo que lleva el arrastre de la cabecera de un grupo dentro del proceso: el grupo mismo.
class MimeGrupoPlantillas : public QMimeData
{
public:
    explicit MimeGrupoPlantillas(GrupoPlantillas grupo) : _grupo(std::move(grupo))
    {
        setData(formato(), QByteArray::number(_grupo.id));
    }
    static QString formato() { return QStringLiteral("application/x-velmora-grupo-plantillas"); }
    static const GrupoPlantillas* de(const QMimeData* datos)
    {
        const auto* m = dynamic_cast<const MimeGrupoPlantillas*>(datos);
        return m ? &m->_grupo : nullptr;
    }

private:
    GrupoPlantillas _grupo;
};

namespace TextosPlantillas {
// El mensaje de borrar un grupo con `plantillas` propias y `subgrupos` directos; `padre`, el nombre de su
// padre si está.
APP_EXPORT QString mensajeBorrarGrupo(const QString& nombre, int plantillas, int subgrupos,
                                      const std::optional<QString>& padre);
APP_EXPORT QString fraseDestino(int subgrupos, const std::optional<QString>& padre);
} // namespace TextosPlantillas

// La lista de plantillas guardadas en su árbol de grupos, en la pestaña "Plantillas" de la columna izquierda
// (o en el diálogo de las ventanas estrechas). Un clic en una plantilla la inserta; se arrastra al lienzo o a
// otro grupo, y la cabecera de un grupo a otro grupo (si el backend admite subgrupos). Todo cambio va al
// almacén, que avisa, y la lista se rehace; los grupos abiertos son del almacén.
class APP_EXPORT PanelPlantillas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int esperaAbrirMs = 550;
    // La cuenta nueva sustituye a la vieja escalándose; el nombre entero sale al rato de estar encima.
    static constexpr int cambioCuentaMs = 180;
    static constexpr int esperaConsejoMs = 600;

    PanelPlantillas(PlantillasDiagrama* almacen, std::function<void(const PlantillaDiagrama&)> alInsertar,
                    std::function<void(const QString&)> alError, QWidget* padre = nullptr);
    ~PanelPlantillas() override;

    PlantillasDiagrama* almacen() const { return _almacen; }
    // La sección de ese grupo (ninguno: "Sin grupo"), si se ve.
    QWidget* seccion(PlantillasDiagrama::IdGrupo id) const;
    // La tarjeta de esa plantilla, si se ve.
    QWidget* tarjeta(qint64 plantillaId) const;
    // La zona de las opciones de la tarjeta o de la cabecera de un grupo, en coordenadas propias de ese
    // widget.
    static QRect rectOpciones(QWidget* tarjetaOCabecera);
    QWidget* cabecera(PlantillasDiagrama::IdGrupo id) const;
    // La cuenta que enseña la cabecera de una sección y, mientras cambia, la anterior; con la escala a la
    // que se pinta cada una (sin cambio en curso: 1 y 0).
    struct CuentaCabecera
    {
        int cuenta = 0;
        int anterior = 0;
        double escala = 1.0;
        double escalaAnterior = 0.0;
    };
    static std::optional<CuentaCabecera> cuentaCabecera(QWidget* cabecera);
    // El nombre de la cabecera de una sección tal como se pinta: una línea o dos, la segunda cortada.
    static QStringList lineasNombre(QWidget* cabecera);
    // La sección que es ahora el destino de un arrastre (ninguna: nulo).
    QWidget* objetivo() const;
    // Lo que enseña la fila de arriba.
    QString pista() const;
    QWidget* botonNuevoGrupo() const { return _nuevoGrupo; }
    QWidget* lista() const;

    // Corre la acción del almacén y, si falla, avisa con `texto`.
    QCoro::Task<> _intentar(QCoro::Task<ResultadoBackend<Nada>> accion, QString texto);
    QCoro::Task<> _nuevoGrupo_();
    QCoro::Task<> _nuevoSubgrupo(GrupoPlantillas grupo);
    QCoro::Task<> _renombrarGrupo(GrupoPlantillas grupo);
    QCoro::Task<> _borrarGrupo(GrupoPlantillas grupo);
    QCoro::Task<> _renombrarPlantilla(PlantillaDiagrama plantilla);
    QCoro::Task<> _borrarPlantilla(PlantillaDiagrama plantilla);
    void _insertar(const PlantillaDiagrama& plantilla);
    // La miniatura de una plantilla a ese tamaño (en píxeles de dispositivo), guardada mientras no cambie.
    QImage miniatura(const PlantillaDiagrama& plantilla, QSize espacio);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void _reconstruir();

    QPointer<PlantillasDiagrama> _almacen;
    std::function<void(const PlantillaDiagrama&)> _alInsertar;
    std::function<void(const QString&)> _alError;
    QVBoxLayout* _capa;
    QWidget* _vista = nullptr;
    QWidget* _nuevoGrupo = nullptr;
    QString _pista;
    PanelPlantillasInterno::ListaSecciones* _lista = nullptr;
    // Qué secciones estaban abiertas en la última vista: las que cambian se abren o se cierran animadas.
    QHash<QString, bool> _abiertasAntes;
    // La cuenta de cada sección en la última vista y su cambio en curso (la anterior y cuánto lleva, 1 sin
    // cambio): una cuenta nueva se anima y uno a medias sigue donde iba en la vista nueva.
    struct CuentaVista
    {
        int cuenta = 0;
        int anterior = 0;
        double progreso = 1.0;
    };
    QHash<QString, CuentaVista> _cuentasAntes;
    QHash<qint64, std::pair<QSize, QImage>> _miniaturas;
    friend class PanelPlantillasInterno::CabeceraGrupo;
    friend class PanelPlantillasInterno::SeccionGrupo;
    friend class PanelPlantillasInterno::ListaSecciones;
};
