#include "program/run_program.hpp"

#include "core/error_route.hpp"
#include "core/screens.hpp"
#include "directory/car_editing.hpp"
#include "directory/directory_file.hpp"
#include "directory/directory_screen.hpp"
#include "program/main_menu.hpp"
#include "reports/printer_dialogue.hpp"

namespace kelvoran {

void installRecovery(Program& program) {
    program.route.recovery.fileNotFound = addCar;
    program.route.recovery.printerFault = printerNotOnline;
}

int runProgram(Program& program) {
    installRecovery(program);
    program.channels.removeLeftTemporaries();
    return runGuarded(program, [&program] {
        showWelcomeScreen(program);
        // The list is empty when the first car is asked for, so the form
        // cannot be left without one here.
        loadDirectory(program);
        for (;;) {
            try {
                directoryScreen(program);
                mainMenuLoop(program);
            } catch (const BackToDirectory&) {
                // A missing car file's form was left without a car.
            }
        }
    });
}

}  // namespace kelvoran
