#pragma once
// "小票设置": edits the account's receipt layout of one kind (title, the
// captions printed in front of the values, the note, the title and body
// fonts, the logo) beside a live preview of every caption and font. OK
// saves the row with its log row and offers a test print of a sample
// receipt; 栏目设置 switches the receipt options; 还原默认值 puts back the
// default layouts of both kinds. The callers test 收银小票设置 at level 3.
#include "data/AdoConn.h"
#include "printing/ReceiptData.h"

#include <QDialog>
#include <QHash>
#include <QImage>

class CFontNameCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// "上传LOGO图片": the picture file to store, at most 50K, and a picture.
class CLogoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLogoDlg(QWidget* parent = nullptr);
    QString m_strFile;
    void OnBrowse();
    void OnOK();
    QLineEdit* fileEdit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};

class CXiaopiaoDlg : public QDialog {
    Q_OBJECT
public:
    // `kind` "销售" or "退货"; `store` printed in front of the title.
    CXiaopiaoDlg(const QString& kind, const QString& store, QWidget* parent = nullptr);

    // Reads the row of the kind; false (message shown) when there is none.
    bool OnInitDialog();
    void OnOK();
    void OnRestoreDefaults();
    void OnColumnSettings();
    void OnLogoCheck();
    void OnUploadLogo();
    // A picture file chosen for the logo: read whole, shown, stored on OK.
    // False (message shown) when it cannot be read.
    bool takePictureFile(const QString& path);

    // The edit of a caption column ("title", "bianhao" ... "hy_jifen") and its preview.
    QLineEdit* edit(const QString& column) const { return m_edits.value(column); }
    QLabel* preview(const QString& column) const { return m_previews.value(column); }
    QPlainTextEdit* noteEdit() const { return m_note; }
    QLabel* titlePreview() const { return m_titlePreview; }
    QLabel* goodsPreview() const { return m_goodsPreview; }
    QComboBox* titleSizeBox() const { return m_titleSize; }
    QComboBox* bodySizeBox() const { return m_bodySize; }
    CFontNameCombo* titleFaceBox() const { return m_titleFace; }
    CFontNameCombo* bodyFaceBox() const { return m_bodyFace; }
    QCheckBox* logoBox() const { return m_logo; }
    QWidget* logoArea() const { return m_logoArea; }
    QLabel* pictureBox() const { return m_picture; }

private:
    void buildLayout();
    void readForm();
    void loadOptions();
    void refreshPreview();
    void showPicture(bool warn);

    CAdoConn m_conn;
    QString m_kind, m_store;
    receipt::Layout m_layout;
    receipt::Options m_options;
    bool m_newPicture = false;
    QImage m_image;  // the logo decoded once

    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QLabel*> m_previews;
    QPlainTextEdit* m_note;
    QLabel *m_titlePreview, *m_goodsPreview, *m_notePreview, *m_picture;
    CFontNameCombo *m_titleFace, *m_bodyFace;
    QComboBox *m_titleSize, *m_bodySize;
    QCheckBox* m_logo;
    QWidget* m_logoArea;
    QList<QLabel*> m_bodyPreviews;
};
