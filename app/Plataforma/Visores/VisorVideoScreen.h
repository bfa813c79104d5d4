#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>

class QAudioOutput;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoWidget;

// Un vídeo desde sus bytes, con sonido, reproducir/pausa y barra de avance. Los bytes van a un fichero
// temporal propio (una descarga propia de la aplicación) que se borra con el visor.
class APP_EXPORT VisorVideoScreen : public QWidget
{
    Q_OBJECT
public:
    VisorVideoScreen(QByteArray bytes, const QString& nombre, std::function<void()> cerrar,
                     QWidget* padre = nullptr);
    ~VisorVideoScreen() override;

    QMediaPlayer* reproductor() const { return _reproductor; }
    const QString& fichero() const { return _fichero; }

private:
    QString _fichero;
    QMediaPlayer* _reproductor;
    QAudioOutput* _audio;
    QVideoWidget* _video;
    QToolButton* _pausa;
    QSlider* _avance;
};
