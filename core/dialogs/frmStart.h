#pragma once
// The splash window: shown without waiting while the program loads its data,
// hidden once the main window or the first-run wizard has loaded. It keeps
// its own colours (the colour profile does not paint it).

#include <QDialog>

class QFrame;
class QLabel;

namespace brivna {

// The product logo of the splash window, drawn at the given size.
QPixmap ProductLogo(int size);

class frmStart : public QDialog {
    Q_OBJECT
public:
    explicit frmStart(QWidget* parent = nullptr);

    void Form_Load();
    // The wait line says that the data file is being brought up to date, or
    // again that the program is loading.
    void SayUpgrading(bool upgrading);

    QLabel* picLogo;
    QLabel* Label5;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label3;
    QFrame* Line1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString loadingText_;
};

}  // namespace brivna
