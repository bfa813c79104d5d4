#pragma once

#include "app_export.h"

#include "FilaRegistro.h"
#include "FilasRegistrosMapeado.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class GraficaMapeadoController;
class QLabel;
class VentanaMapeadoController;

// La lista de registros de una ventana de mapeado: sus líneas (encabezados, avisos de tipo no admitido y
// filas de registro) en una lista que se desplaza, con las filas hechas solo para la parte que se ve.
class APP_EXPORT ListaRegistrosMapeado final : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using AgregarSerie = std::function<void(int tipo, int direccion, int mascara,
                                            std::optional<QString> etiqueta, QPoint punto)>;

    ListaRegistrosMapeado(VentanaMapeadoController* estado,
                          std::function<GraficaMapeadoController*()> grafica, QWidget* padre = nullptr);

    AgregarSerie onAgregarSerie;

    // Vuelve a leer las líneas del estado y coloca las que se ven.
    void refrescar();
    // Las entradas de la fila de la línea `i`.
    EntradasFilaRegistro entradasDe(const FilaResultado& linea, int i) const;
    // Las filas hechas ahora (las que se ven) y la de una dirección, si se ve.
    std::vector<FilaRegistro*> filasHechas() const;
    FilaRegistro* filaDe(int tipo, int direccion) const;
    int lineasTotales() const { return int(lineas().size()); }
    QString textoVacio() const;
    // Lleva la línea de esa dirección a la vista.
    void mostrarDireccion(int tipo, int direccion);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void recalcularAlturas();
    void colocar();
    QString claveDe(std::size_t i) const;

    QPointer<VentanaMapeadoController> _estado;
    std::function<GraficaMapeadoController*()> _grafica;
    // Las del estado, sin copiarlas: un mensaje en vivo cambia solo las suyas.
    const std::vector<FilaResultado>* _lineasEstado = nullptr;
    const std::vector<FilaResultado>& lineas() const;
    quint64 _version = ~quint64(0);
    std::vector<int> _inicios;
    std::map<QString, QWidget*> _hechas;
    QLabel* _vacio;
};
