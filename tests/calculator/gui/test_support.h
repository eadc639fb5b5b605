#pragma once
// What the window tests share: the program's folder and its files, and acting on
// the next modal window without blocking.
#include <QApplication>
#include <QPointer>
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

class QFileDialog;

// Chooses the file in the open file dialog as a user would: the whole path typed
// into the file name field, then the dialog's accept button. (selectFile is not
// enough: once the dialog's model has read the folder, it can leave the folder
// itself selected, and the dialog then only changes to it.)
void ChooseFile(QFileDialog* dialog, const QString& path);

// Runs the action on the next modal window of type T, once. The watch lives as
// long as this object.
class ModalWatch {
public:
    template <class T>
    static std::unique_ptr<ModalWatch> On(std::function<void(T*)> action) {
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
    // Runs the action on every modal window of type T that comes up while this object
    // lives (each one once).
    template <class T>
    static std::unique_ptr<ModalWatch> Every(std::function<void(T*)> action) {
        auto watch = std::make_unique<ModalWatch>();
        ModalWatch* self = watch.get();
        QObject::connect(&self->timer_, &QTimer::timeout, &self->timer_, [self, action] {
            auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
            if (w && (self->last_.isNull() || w != self->last_.data())) {
                self->last_ = w;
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
    QPointer<QWidget> last_;  // the window last acted on, while it exists
};

// Answers the next message box with OK and keeps its text; with every, all message
// boxes while it lives (seen counts them, text is the last one's).
struct MessageWatch {
    explicit MessageWatch(bool every = false);
    QString text;
    int seen = 0;
    std::unique_ptr<ModalWatch> watch;
};
