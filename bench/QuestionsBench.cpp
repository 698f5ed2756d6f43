// The question list holding a help desk's answer as long as a reply may be
// (its body is cut at a megabyte) or a tenth of that, in three shapes: one run
// without a blank, words, and short lines. Timed: opening the window with that
// question current, and the user's move onto its row from a short answer's,
// each until the window has drawn the answer. The questions are added in a
// transaction that is rolled back, so the generated file stays as it was.
#include "bench/BenchData.h"
#include "core/platform/HttpFetch.h"
#include "core/state/SharedState.h"
#include "questions/QuestionQueries.h"
#include "questions/frmZadajPytanie.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <optional>

namespace brivna {
namespace {

enum class AnswerShape { Run, Words, Lines };

QString AnswerOf(AnswerShape shape, qsizetype length)
{
    const QString stretch = shape == AnswerShape::Run     ? QStringLiteral("W")
                            : shape == AnswerShape::Words ? QStringLiteral("odpowiedź ")
                                                          : QStringLiteral("Linia odpowiedzi działu pomocy.\n");
    QString answer;
    answer.reserve(length + stretch.size());
    while (answer.size() < length)
        answer += stretch;
    answer.truncate(length);
    return answer;
}

// The answered questions, the long one first or second, in a rolled-back
// transaction over the generated file; an online account so the window works.
class LongAnswer {
public:
    LongAnswer(AnswerShape shape, qsizetype length, bool longFirst)
    {
        const QString answer = AnswerOf(shape, length);
        const QString shortAnswer = QStringLiteral("Tak.");
        kept_.emplace(*SharedDatabase());
        for (const QString& text : longFirst ? QStringList{answer, shortAnswer} : QStringList{shortAnswer, answer}) {
            const qint64 id = InsertQuestion(*SharedDatabase(), QStringLiteral("Pytanie")).value_or(0);
            MarkQuestionSent(*SharedDatabase(), id, Today(), QStringLiteral("1"));
            StoreAnswer(*SharedDatabase(), id, Today(), text);
        }
        SetupCopy.UserId = QStringLiteral("bench");
    }
    ~LongAnswer() { SetupCopy.UserId.clear(); }

private:
    std::optional<Transaction> kept_;
};

// The window opened as the user opens it: shown, activated, the list filled,
// its first question current and shown in the answer box, all drawn.
void BM_QuestionsOpenOnLongAnswer(benchmark::State& state, AnswerShape shape)
{
    if (!bench::UseGeneratedDataFile(bench::DataSize::Entries100k)) {
        state.SkipWithError("no data file");
        return;
    }
    const LongAnswer questions(shape, state.range(0), true);
    for (auto _ : state) {
        frmZadajPytanie window;
        window.show();
        while (window.txtOdpowiedz->document()->isEmpty())
            QApplication::processEvents();
        window.repaint();
    }
}

// The long answer's row made current, as a click or a key does, and drawn.
void BM_QuestionsMoveOntoLongAnswer(benchmark::State& state, AnswerShape shape)
{
    if (!bench::UseGeneratedDataFile(bench::DataSize::Entries100k)) {
        state.SkipWithError("no data file");
        return;
    }
    const LongAnswer questions(shape, state.range(0), false);
    frmZadajPytanie window;
    window.show();
    while (window.txtOdpowiedz->document()->isEmpty())
        QApplication::processEvents();
    QTreeWidget* list = window.lvwPytania;
    for (auto _ : state) {
        list->setCurrentItem(list->topLevelItem(1));
        QApplication::processEvents();
        state.PauseTiming();
        list->setCurrentItem(list->topLevelItem(0));
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// A tenth of the largest reply a fetch takes and the largest.
void Lengths(benchmark::internal::Benchmark* bench)
{
    const qint64 largest = FetchLimits{}.maxBytes;
    bench->ArgName("chars");
    for (const qint64 length : {largest / 10, largest})
        bench->Arg(length);
    bench->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(BM_QuestionsOpenOnLongAnswer, run, AnswerShape::Run)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_QuestionsOpenOnLongAnswer, words, AnswerShape::Words)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_QuestionsOpenOnLongAnswer, lines, AnswerShape::Lines)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_QuestionsMoveOntoLongAnswer, run, AnswerShape::Run)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_QuestionsMoveOntoLongAnswer, words, AnswerShape::Words)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_QuestionsMoveOntoLongAnswer, lines, AnswerShape::Lines)->Apply(Lengths);

}  // namespace brivna
