#pragma once

#include "sales/AnalyseAffaire.h"
#include "sales/CommandesAffaires.h"
#include "sales/FormAffairesEtat.h"

#include <QWidget>
#include <memory>

class QTreeWidget;
class Rafraichissement;

// The deals screen: until its layout is built, the box of the company shown,
// the follow-up tree and the stage-progress analysis of that company.
class FormAffaires : public QWidget {
  Q_OBJECT

 public:
  explicit FormAffaires(QWidget* parent = nullptr);
  ~FormAffaires() override;

  const FormAffairesEtat& Etat() const { return m_etat; }
  const AnalyseAffaire::Resultat& DerniereAnalyse() const { return m_analyse; }

 public Q_SLOTS:
  void InitSuiviAffaire();

 private:
  void Analyser();

  FormAffairesEtat m_etat;
  AnalyseAffaire::Resultat m_analyse;
  QTreeWidget* m_listeSuivi = nullptr;
  // One analysis at a time: a request during a run is run once after it.
  CommandesAffaires::Reconstruction m_analyses{[this] { Analyser(); }};
  // The journal of the company shown changed: its follow-up once per command.
  std::unique_ptr<Rafraichissement> m_rafraichissement;
};
