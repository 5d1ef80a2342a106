#include "WelcomeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace kelp::gui {

WelcomeBar::WelcomeBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("WelcomeBar"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  // A pale note-paper yellow with dark text, whatever the desktop's palette.
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(255, 247, 209));
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("WelcomeMessage"));
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  sample_ = new QPushButton(this);
  sample_->setObjectName(QStringLiteral("WelcomeSample"));
  help_ = new QPushButton(this);
  help_->setObjectName(QStringLiteral("WelcomeHelp"));
  close_ = new QToolButton(this);
  close_->setObjectName(QStringLiteral("WelcomeClose"));
  close_->setAutoRaise(true);
  close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  // Not in the way of typing: the buttons take the focus only when clicked.
  for (QWidget* w : {static_cast<QWidget*>(sample_), static_cast<QWidget*>(help_), static_cast<QWidget*>(close_)})
    w->setFocusPolicy(Qt::ClickFocus);

  buttons_ = new QWidget(this);
  auto* buttonRow = new QHBoxLayout(buttons_);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttonRow->addStretch(1);
  buttonRow->addWidget(sample_);
  buttonRow->addWidget(help_);
  rows_ = new QBoxLayout(QBoxLayout::LeftToRight);
  rows_->addWidget(message_, 1);
  rows_->addWidget(buttons_);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(8, 4, 4, 4);
  outer->addLayout(rows_, 1);
  outer->addWidget(close_, 0, Qt::AlignTop);
  // Never what keeps the window from being made narrower.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  connect(sample_, &QPushButton::clicked, this, &WelcomeBar::sampleChosen);
  connect(help_, &QPushButton::clicked, this, &WelcomeBar::helpChosen);
  connect(close_, &QToolButton::clicked, this, &WelcomeBar::closeChosen);
}

void WelcomeBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // Room for the message in two or three lines beside the buttons, or it goes above them.
  const bool oneRow = width() >= buttons_->sizeHint().width() + close_->sizeHint().width() + 240;
  const auto direction = oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  if (rows_->direction() != direction) rows_->setDirection(direction);
}

void WelcomeBar::SetTexts(const QString& message, const QString& sample, const QString& help, const QString& close) {
  message_->setText(message);
  sample_->setText(sample);
  help_->setText(help);
  close_->setToolTip(close);
  close_->setAccessibleName(close);
}

}  // namespace kelp::gui
