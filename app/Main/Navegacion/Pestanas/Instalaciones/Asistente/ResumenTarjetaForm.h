#pragma once

#include "app_export.h"

#include "PasosTarjetaForm.h"

#include <QList>
#include <QString>
#include <QWidget>

class AvisoResumenAsistente;
class QVBoxLayout;

// Los bloques que resumen una instalación a partir del estado del asistente, en su orden: datos generales,
// planificación, ubicación y enlaces; con `editable`, además los accesos y (ya cargados) los avisos por
// correo, cada uno con "Editar", que lleva a su paso.
APP_EXPORT QList<QWidget*> bloquesResumenTarjetaForm(TarjetaFormScreen* asistente, bool editable);

// El paso de resumen: lo que falta, con un enlace a cada paso que falla, o que todo está listo; y los
// bloques editables. Se rehace cuando cambia algo de lo que enseña.
class APP_EXPORT PasoResumen : public PasoTarjetaWidget
{
    Q_OBJECT
public:
    explicit PasoResumen(TarjetaFormScreen* asistente);
    void refrescar() override;
    AvisoResumenAsistente* aviso() const { return _aviso; }

private:
    AvisoResumenAsistente* _aviso;
    QVBoxLayout* _bloques;
    QString _firma;
};

// La hoja de solo lectura: los cuatro primeros bloques sin "Editar", cada uno apareciendo 60 ms después
// del anterior, y la nota de que se edita desde Mis Instalaciones, en una columna desplazable de 760 px.
class APP_EXPORT FichaSoloLectura : public QWidget
{
    Q_OBJECT
public:
    explicit FichaSoloLectura(TarjetaFormScreen* asistente, QWidget* padre = nullptr);
    void refrescar();

private:
    TarjetaFormScreen* _asistente;
    QList<QVBoxLayout*> _huecos;
    QString _firma;
};

// Lo que enseñan los bloques, para rehacerlos solo cuando cambia.
APP_EXPORT QString firmaResumenTarjetaForm(const TarjetaFormScreen* asistente);
