#pragma once
// AideBX: the online user manual of the main program in a window with an
// embedded browser, two arrows that walk its history and a banner kept
// against the window's right edge.

#include <QUrl>
#include <QWidget>

class QLabel;
class QWebEngineView;

namespace aidebx {

class FlecheAide;

class AideBX : public QWidget {
  Q_OBJECT

 public:
  // The help page: the maker's site (installation key SiteEditeur) followed
  // by "/CRM/AideBX.htm", "https://" put in front of an address given
  // without its scheme; with no site, the copy "aide/AideBX.htm" of the
  // install folder.
  static QUrl AdresseAide();

  explicit AideBX(QWidget* parent = nullptr);

  // The opening: placed and sized from the screen, shown on an empty page,
  // then sent to the help page.
  void Form_Load();

  QWebEngineView* WebBrowser1() const { return m_navigateur; }
  QLabel* Image1() const { return m_bandeau; }
  QWidget* Image2() const;
  QWidget* Image3() const;
  QLabel* Label3() const { return m_horsLigne; }

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  void Disposer();

  QLabel* m_bandeau;
  FlecheAide* m_precedent;
  FlecheAide* m_suivant;
  QLabel* m_horsLigne;
  QWebEngineView* m_navigateur;
  bool m_pageAideVue = false;
};

}  // namespace aidebx
