#pragma once
// What the window tests share: the program's folder and its files, and acting on
// the next modal window without blocking.
#include <QApplication>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The folder of the test program (the calculator's "program folder").
QString ProgramDir();
// Removes the settings files and PDF files of the program folder.
void ClearProgramDir();
// Writes a text file in CP932 with CR LF.
void WriteLines(const QString& path, const std::vector<std::string>& lines);
// The calculator's settings file of the test program.
std::string SettingsPath();

// Runs the action on the next modal window of type T, once. The watch lives as
// long as this object.
class ModalWatch {
public:
    template <class T>
    static std::unique_ptr<ModalWatch> On(std::function<void(T*)> action)
    {
        auto watch = std::make_unique<ModalWatch>();
        ModalWatch* self = watch.get();
        QObject::connect(&self->timer_, &QTimer::timeout, &self->timer_, [self, action] {
            if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
                self->timer_.stop();
                ++self->seen;
                action(w);
            }
        });
        self->timer_.start(10);
        return watch;
    }
    int seen = 0;

private:
    QTimer timer_;
};

// Answers the next message box with OK and keeps its text.
struct MessageWatch {
    MessageWatch();
    QString text;
    int seen = 0;
    std::unique_ptr<ModalWatch> watch;
};
