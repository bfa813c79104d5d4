#pragma once

#include "Vivo/Controles/ValidacionControl.h"

#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class Animacion;
class ControlesTabController;
class DesplegableOpciones;
class QLabel;
class QLineEdit;
class QPushButton;
class Relevo;
class SelectorSegmentado;

// Panel que se abre bajo una fila de consigna: cabecera, editor numérico u opciones y pie. Se actualiza
// en el sitio con cada cambio del campo (sin reconstruir la pestaña). Lo que se escribe y se elige va al
// estado de la pestaña (`ControlesTabController`); aplicar, cancelar y los pasos los pide con sus señales.
class PanelEdicionControl : public QWidget
{
    Q_OBJECT
public:
    // `latido` hace latir el campo con cada paso; `animar`, el panel crece y sus partes entran escalonadas.
    PanelEdicionControl(ControlesTabController* estado, ControlDravium control, ParametroControl parametro,
                        bool movil, Animacion* latido, bool animar, QWidget* padre);

    void actualizar();
    bool deOpciones() const { return ValidacionControl::esDeOpciones(_opciones); }
    std::optional<double> valorEnEditor() const;
    bool aplicable() const;
    // El campo del número; nada con opciones.
    QLineEdit* campo() const { return _campo; }

signals:
    // "Aplicar", Intro en el campo o, con opciones, Intro si se puede aplicar.
    void aplicarPedido();
    // "Cancelar" o Escape.
    void cancelarPedido();
    // Un botón de paso (−1, −0.5, +0.5, +1).
    void pasoPedido(double paso);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QWidget* construirNumerico(Animacion* latido);
    QWidget* construirOpciones();
    QWidget* construirPie();
    // Lo que dice la cabecera a la derecha, con la clave de su relevo.
    std::pair<QWidget*, QString> textosCabecera(std::optional<double> v, bool puede);
    QLabel* nuevoChip(const QString& diferencia, bool sube);

    QPointer<ControlesTabController> _estado;
    ControlDravium _control;
    ParametroControl _p;
    QList<OpcionControl> _opciones;
    bool _movil;
    QWidget* _cabecera = nullptr;
    Relevo* _relevoCabecera = nullptr;
    // Está dentro de la cabecera que tiene `_relevoCabecera`, que la borra al relevarla.
    QPointer<Relevo> _relevoChip;
    QPointer<QLabel> _textoCabecera;
    QPointer<QLabel> _chip;
    QPointer<QLabel> _nuevo;
    QWidget* _caja = nullptr;
    QLineEdit* _campo = nullptr;
    Relevo* _relevoNota = nullptr;
    QPointer<QLabel> _nota;
    QPushButton* _aplicar = nullptr;
    QList<std::pair<QPushButton*, double>> _pasos;
    SelectorSegmentado* _segmentos = nullptr;
    DesplegableOpciones* _desplegable = nullptr;
};
